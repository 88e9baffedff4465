#pragma once
// The sound device over SDL2_mixer. The device is opened on first use; when there is none
// (no sound card, a headless run) the backend stays silent and keeps the state a caller
// can observe (music playing or paused, effect ids), so the game behaves the same.
#include <map>
#include <string>

#include "engine/audio/AudioBackend.h"

struct _Mix_Music;
struct Mix_Chunk;

namespace engine {

class SdlMixerBackend : public AudioBackend {
public:
    SdlMixerBackend();
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    // Whether a device is open (opens it on the first call).
    bool hasDevice();

    bool playMusic(const std::string& path, bool loop) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;
    bool preloadMusic(const std::string& path) override;
    void setMusicVolume(float volume) override;

    int playEffect(const std::string& path, bool loop) override;
    void stopEffect(int id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    bool preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    void setEffectsVolume(float volume) override;

private:
    enum class State { Unopened, Open, Silent };
    void open();
    _Mix_Music* loadMusic(const std::string& path);
    Mix_Chunk* loadChunk(const std::string& path);
    void freeMusic();

    State m_state = State::Unopened;
    std::map<std::string, _Mix_Music*> m_music;  // loaded tracks by path
    std::string m_currentMusic;
    std::map<std::string, Mix_Chunk*> m_chunks;
    std::map<int, int> m_channelIds;  // channel -> id of the effect last started on it
    int m_nextId = 0;
    float m_musicVolume = 1.0f;
    float m_effectsVolume = 1.0f;
    // Silent mode's stand-in for the device's own state.
    bool m_silentPlaying = false;
    bool m_silentPaused = false;
};

}  // namespace engine
