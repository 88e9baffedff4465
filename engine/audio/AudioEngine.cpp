// The audio face the game talks to; names are resolved here, the device does the rest.
#include "engine/audio/AudioEngine.h"

#include <algorithm>

#include "engine/audio/SdlMixerBackend.h"
#include "engine/audio/SoundFileResolver.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

// 0..1; NaN reads as silence.
float clampVolume(float v) {
    // A NaN fails the comparison and takes the 0 branch; std::min alone would hand it back. So 1.7
    // gives 1 and -0.2 gives 0.
    return v > 0.0f ? std::min(v, 1.0f) : 0.0f;
}

}  // namespace

AudioEngine& AudioEngine::getInstance() {
    // Built on the first call and kept until the program exits.
    static AudioEngine instance;
    return instance;
}

AudioEngine::AudioEngine() = default;
AudioEngine::~AudioEngine() = default;

// The old backend is destroyed by the assignment. The new one gets the volumes kept here, so a
// setting made earlier outlives a change of device.
void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    m_backend = std::move(backend);
    if (m_backend) {
        m_backend->setMusicVolume(m_musicVolume);
        m_backend->setEffectsVolume(m_effectsVolume);
    }
}

AudioBackend& AudioEngine::getBackend() {
    // Goes through setBackend so that the default device gets the stored volumes too. This makes
    // the object only; SdlMixerBackend opens its device later, when something is played or
    // preloaded.
    if (!m_backend) setBackend(std::make_unique<SdlMixerBackend>());
    return *m_backend;
}

std::string AudioEngine::fullPathForSound(const std::string& name) const {
    return resolveSoundFile(name, m_dirs);
}

// The file search runs on every call, so a sound that turns up later is found; only the log line
// is held back, by insert() reporting a new name just once.
std::string AudioEngine::resolve(const std::string& name) {
    std::string full = fullPathForSound(name);
    if (full.empty() && m_reportedMissing.insert(name).second)
        log("AudioEngine: sound \"%s\" not found", name.c_str());
    return full;
}

void AudioEngine::playBackgroundMusic(const std::string& name, bool loop) {
    std::string full = resolve(name);
    // A missing file leaves the track that is running untouched.
    if (full.empty()) return;
    getBackend().playMusic(full, loop);
}

void AudioEngine::preloadBackgroundMusic(const std::string& name) {
    std::string full = resolve(name);
    if (!full.empty()) getBackend().preloadMusic(full);
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    getBackend().stopMusic(releaseData);
}
void AudioEngine::pauseBackgroundMusic() {
    getBackend().pauseMusic();
}
void AudioEngine::resumeBackgroundMusic() {
    getBackend().resumeMusic();
}
bool AudioEngine::isBackgroundMusicPlaying() {
    return getBackend().isMusicPlaying();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    // The clamped value is stored first, so the getter and any later backend agree with what the
    // device is told.
    m_musicVolume = clampVolume(volume);
    getBackend().setMusicVolume(m_musicVolume);
}

int AudioEngine::playEffect(const std::string& name, bool loop) {
    std::string full = resolve(name);
    // 0 is the backend's own answer for nothing playing, so callers need one test for both cases.
    if (full.empty()) return 0;
    return getBackend().playEffect(full, loop);
}

void AudioEngine::stopEffect(int id) {
    getBackend().stopEffect(id);
}
void AudioEngine::stopAllEffects() {
    getBackend().stopAllEffects();
}
void AudioEngine::pauseAllEffects() {
    getBackend().pauseAllEffects();
}
void AudioEngine::resumeAllEffects() {
    getBackend().resumeAllEffects();
}

void AudioEngine::preloadEffect(const std::string& name) {
    std::string full = resolve(name);
    if (!full.empty()) getBackend().preloadEffect(full);
}

void AudioEngine::unloadEffect(const std::string& name) {
    // Uses the plain lookup rather than resolve(), so unloading a sound that does not exist logs
    // nothing and does not use up its one report.
    std::string full = fullPathForSound(name);
    if (!full.empty()) getBackend().unloadEffect(full);
}

void AudioEngine::setEffectsVolume(float volume) {
    m_effectsVolume = clampVolume(volume);
    getBackend().setEffectsVolume(m_effectsVolume);
}

void AudioEngine::end() {
    // Volumes, sound folders and the list of reported names stay. A backend installed by
    // setBackend is gone as well, and the next use makes the default one.
    m_backend.reset();
}

}  // namespace engine
