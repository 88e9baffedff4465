#pragma once
// What the audio engine asks of a sound device: one music track and any number of effects,
// by full file path. The desktop uses SDL2_mixer; tests put a recording backend in its place.
#include <string>

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Replaces the running track. False when the file cannot be played.
    virtual bool playMusic(const std::string& path, bool loop) = 0;
    virtual void stopMusic(bool releaseData) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    // Playing and not paused.
    virtual bool isMusicPlaying() const = 0;
    virtual bool preloadMusic(const std::string& path) = 0;
    virtual void setMusicVolume(float volume) = 0;  // 0..1

    // Returns an id (> 0, never reused) or 0 when nothing plays.
    virtual int playEffect(const std::string& path, bool loop) = 0;
    virtual void stopEffect(int id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual bool preloadEffect(const std::string& path) = 0;
    // Stops the effect where it plays, then frees it.
    virtual void unloadEffect(const std::string& path) = 0;
    virtual void setEffectsVolume(float volume) = 0;  // 0..1
};

}  // namespace engine
