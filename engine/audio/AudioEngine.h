#pragma once
// Background music and sound effects by file name. Names are looked up through FileUtils
// in the sound folders ("music/effect", then "music") and the resource root; see
// SoundFileResolver for how a missing extension is bridged. The device sits behind an
// AudioBackend: SDL2_mixer by default, silent when there is no audio device.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class AudioEngine {
public:
    static AudioEngine& getInstance();

    // Puts a backend in place (tests install a RecordingAudioBackend); null goes back to
    // the default device backend, made on first use.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& getBackend();

    void setSoundDirectories(const std::vector<std::string>& dirs) { m_dirs = dirs; }
    const std::vector<std::string>& getSoundDirectories() const { return m_dirs; }
    // Full path of a sound name, "" when there is none.
    std::string fullPathForSound(const std::string& name) const;

    // --- music ---------------------------------------------------------------------------
    void playBackgroundMusic(const std::string& name, bool loop = false);
    void preloadBackgroundMusic(const std::string& name);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying();
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return m_musicVolume; }

    // --- effects -------------------------------------------------------------------------
    // The id of the playing effect, or 0 when nothing plays (missing file, no free channel).
    int playEffect(const std::string& name, bool loop = false);
    void stopEffect(int id);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    void preloadEffect(const std::string& name);
    void unloadEffect(const std::string& name);
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return m_effectsVolume; }

    // Releases the device (and everything loaded); the next call opens it again.
    void end();

    AudioEngine();
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

private:
    // Full path, or "" with one log line per missing name for the whole run.
    std::string resolve(const std::string& name);

    std::unique_ptr<AudioBackend> m_backend;
    std::vector<std::string> m_dirs{"music/effect", "music"};
    std::set<std::string> m_reportedMissing;
    float m_musicVolume = 1.0f;
    float m_effectsVolume = 1.0f;
};

}  // namespace engine
