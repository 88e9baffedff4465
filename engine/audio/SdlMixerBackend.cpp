// SDL2_mixer device: one music stream, effects on mixing channels.
#include "engine/audio/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <cstring>

#include "engine/base/Log.h"

namespace engine {
namespace {

// How many effects can sound at once; with all 32 busy, playEffect() returns 0.
constexpr int kChannels = 32;

// Maps 0..1 to the mixer's 0..128, rounding to the nearest step: 0.7 gives 89.6, plus 0.5 is 90.1,
// so 90 where plain truncation would give 89. Expects a value already clamped.
int mixVolume(float v) {
    return static_cast<int>(v * MIX_MAX_VOLUME + 0.5f);
}

// Whether the file starts like a format the mixer decodes. Checked first because the
// mixer's own failure path on other bytes leaks, and a broken asset must cost nothing.
bool looksLikeSound(const std::string& path) {
    // Twelve bytes reach just far enough for the longest test, "WAVE" at offset 8.
    unsigned char head[12] = {};
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    auto is = [&](const char* magic, std::size_t at = 0) {
        std::size_t len = std::strlen(magic);
        // Checking against the bytes really read keeps a short file from matching on the zeroed
        // rest.
        return n >= at + len && std::memcmp(head + at, magic, len) == 0;
    };
    if (is("RIFF") && is("WAVE", 8)) return true;
    if (is("OggS") || is("fLaC") || is("ID3") || is("FORM") || is("MThd")) return true;
    return n >= 2 && head[0] == 0xff && (head[1] & 0xe0) == 0xe0;  // MPEG audio frame
}

}  // namespace

SdlMixerBackend::SdlMixerBackend() = default;

SdlMixerBackend::~SdlMixerBackend() {
    // In the other states there is nothing to undo: open() was not called or has already cleaned
    // up after its failure.
    if (m_state != State::Open) return;
    // Playback stops before the chunks and tracks are freed, and both are freed before the mixer
    // closes, since the mixer reads them while it plays.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    freeMusic();
    for (auto& [path, chunk] : m_chunks) Mix_FreeChunk(chunk);
    m_chunks.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerBackend::open() {
    if (m_state != State::Unopened) return;
    // Set before the first step that can fail, so each early return leaves the backend silent and
    // the device is not tried again.
    m_state = State::Silent;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("AudioEngine: no audio device (%s); sound is off", SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3 | MIX_INIT_FLAC);
    // 44100 Hz stereo with a buffer of 1024 sample frames, about 23 ms of sound.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("AudioEngine: cannot open the audio device (%s); sound is off", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(kChannels);
    // Volumes set before the device was open were only stored, and take effect here.
    Mix_VolumeMusic(mixVolume(m_musicVolume));
    Mix_Volume(-1, mixVolume(m_effectsVolume));
    m_state = State::Open;
}

bool SdlMixerBackend::hasDevice() {
    open();
    return m_state == State::Open;
}

// Returns the cached track or loads it; m_music owns the result. A failure is not cached, so the
// next request tries the file again.
_Mix_Music* SdlMixerBackend::loadMusic(const std::string& path) {
    auto it = m_music.find(path);
    if (it != m_music.end()) return it->second;
    if (!looksLikeSound(path)) {
        log("AudioEngine: cannot load music %s: not a sound file", path.c_str());
        return nullptr;
    }
    Mix_Music* music = Mix_LoadMUS(path.c_str());
    if (!music) {
        log("AudioEngine: cannot load music %s: %s", path.c_str(), Mix_GetError());
        return nullptr;
    }
    m_music[path] = music;
    return music;
}

// The callers halt the music first. The map is cleared because its pointers are dead after the
// loop.
void SdlMixerBackend::freeMusic() {
    for (auto& [path, music] : m_music) Mix_FreeMusic(music);
    m_music.clear();
}

bool SdlMixerBackend::playMusic(const std::string& path, bool loop) {
    open();
    if (m_state == State::Silent) {
        // Without a device the path is not looked at; the flags alone answer isMusicPlaying().
        m_silentPlaying = true;
        m_silentPaused = false;
        return true;
    }
    // Loaded before the halt, so a file that fails leaves the old track playing.
    Mix_Music* music = loadMusic(path);
    if (!music) return false;
    Mix_HaltMusic();
    // Only the running track stays loaded besides preloaded ones.
    if (!m_currentMusic.empty() && m_currentMusic != path) {
        auto old = m_music.find(m_currentMusic);
        if (old != m_music.end()) {
            Mix_FreeMusic(old->second);
            m_music.erase(old);
        }
    }
    m_currentMusic = path;
    // For music, -1 repeats without end and 1 plays the track once.
    if (Mix_PlayMusic(music, loop ? -1 : 1) != 0) {
        log("AudioEngine: cannot play music %s: %s", path.c_str(), Mix_GetError());
        return false;
    }
    return true;
}

void SdlMixerBackend::stopMusic(bool releaseData) {
    m_silentPlaying = false;
    m_silentPaused = false;
    if (m_state != State::Open) return;
    Mix_HaltMusic();
    // Releasing frees every loaded track, preloaded ones included. Otherwise m_currentMusic is
    // kept, so that a later change of track can free this one.
    if (releaseData) {
        freeMusic();
        m_currentMusic.clear();
    }
}

void SdlMixerBackend::pauseMusic() {
    // The silent flag is set only while silent mode counts a track as playing, so with an open
    // device this line does nothing.
    if (m_silentPlaying) m_silentPaused = true;
    if (m_state == State::Open) Mix_PauseMusic();
}

void SdlMixerBackend::resumeMusic() {
    m_silentPaused = false;
    if (m_state == State::Open) Mix_ResumeMusic();
}

bool SdlMixerBackend::isMusicPlaying() const {
    if (m_state != State::Open) return m_silentPlaying && !m_silentPaused;
    // The mixer counts paused music as playing, so the pause is asked for separately.
    return Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

bool SdlMixerBackend::preloadMusic(const std::string& path) {
    open();
    // Without a device this reports success, so a silent run does not look like a broken file.
    return m_state != State::Open || loadMusic(path) != nullptr;
}

void SdlMixerBackend::setMusicVolume(float volume) {
    // Kept even when no device is open, for open() to apply.
    m_musicVolume = volume;
    if (m_state == State::Open) Mix_VolumeMusic(mixVolume(volume));
}

// Works like loadMusic(), but chunks stay loaded until unloadEffect() or the destructor frees
// them.
Mix_Chunk* SdlMixerBackend::loadChunk(const std::string& path) {
    auto it = m_chunks.find(path);
    if (it != m_chunks.end()) return it->second;
    if (!looksLikeSound(path)) {
        log("AudioEngine: cannot load effect %s: not a sound file", path.c_str());
        return nullptr;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        log("AudioEngine: cannot load effect %s: %s", path.c_str(), Mix_GetError());
        return nullptr;
    }
    m_chunks[path] = chunk;
    return chunk;
}

int SdlMixerBackend::playEffect(const std::string& path, bool loop) {
    open();
    // Silent mode still hands out fresh ids, so callers see the effect as started.
    if (m_state == State::Silent) return ++m_nextId;
    Mix_Chunk* chunk = loadChunk(path);
    if (!chunk) return 0;
    // Channel -1 takes the first free one. The last argument counts repeats, so 0 plays the effect
    // once.
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) return 0;  // every channel busy: the effect is skipped
    int id = ++m_nextId;
    // Overwrites the id of an effect that ended on this channel. If effect 5 ended on channel 2
    // and effect 9 now plays there, stopEffect(5) finds nothing and 9 goes on.
    m_channelIds[channel] = id;
    return id;
}

void SdlMixerBackend::stopEffect(int id) {
    if (m_state != State::Open) return;
    for (auto it = m_channelIds.begin(); it != m_channelIds.end(); ++it) {
        if (it->second != id) continue;
        // The channel may have moved on to another effect since; only stop our own.
        Mix_HaltChannel(it->first);
        m_channelIds.erase(it);
        return;
    }
}

void SdlMixerBackend::stopAllEffects() {
    if (m_state != State::Open) return;
    Mix_HaltChannel(-1);
    m_channelIds.clear();
}

void SdlMixerBackend::pauseAllEffects() {
    if (m_state == State::Open) Mix_Pause(-1);
}

void SdlMixerBackend::resumeAllEffects() {
    if (m_state == State::Open) Mix_Resume(-1);
}

bool SdlMixerBackend::preloadEffect(const std::string& path) {
    open();
    return m_state != State::Open || loadChunk(path) != nullptr;
}

void SdlMixerBackend::unloadEffect(const std::string& path) {
    if (m_state != State::Open) return;
    auto it = m_chunks.find(path);
    if (it == m_chunks.end()) return;
    // Passing -1 only asks for the number of channels. Each channel using this chunk must be
    // halted before the chunk is freed, or the mixer would read freed memory.
    for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel) {
        if (Mix_GetChunk(channel) == it->second) {
            Mix_HaltChannel(channel);
            m_channelIds.erase(channel);
        }
    }
    Mix_FreeChunk(it->second);
    m_chunks.erase(it);
}

void SdlMixerBackend::setEffectsVolume(float volume) {
    m_effectsVolume = volume;
    if (m_state == State::Open) Mix_Volume(-1, mixVolume(volume));
}

}  // namespace engine
