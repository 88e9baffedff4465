/*
 * Stands in for a sound device by appending a Call to one log for each command and keeping simple
 * public state beside it. The log gives the order and arguments of what was asked, while the music
 * flags and the effect containers give the state that results. No time passes here: a track or
 * effect counts as playing until a call stops, replaces or unloads it. Queries such as
 * isMusicPlaying() leave the log alone, so checking state does not disturb what count() and last()
 * find.
 */
#pragma once
// An audio backend that plays nothing and remembers everything: what was played, looped,
// paused and stopped. Tests of the game's sound rules install it in the audio engine.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class RecordingAudioBackend : public AudioBackend {
public:
    // One logged command; fields that a command has no use for keep their defaults.
    struct Call {
        std::string op;  // "playMusic", "stopMusic", "playEffect", ... (the method's name)
        std::string path;
        bool loop = false;
        int id = 0;  // the effect id; for "stopMusic", 1 when the data was released
        float volume = 0;
    };

    bool playMusic(const std::string& path, bool loop) override {
        record("playMusic", path, loop);
        musicPath = path;
        musicLoop = loop;
        // Any path is accepted and starts unpaused, even when the track before it was paused.
        musicPlaying = true;
        musicPaused = false;
        return true;
    }
    void stopMusic(bool releaseData) override {
        // Logged with the path of the track being stopped. musicPath is not cleared, so it still
        // names the last track afterwards.
        record("stopMusic", musicPath, false, releaseData ? 1 : 0);
        musicPlaying = false;
        musicPaused = false;
    }
    void pauseMusic() override {
        record("pauseMusic", musicPath);
        // Pausing with no music is logged but sets no flag.
        if (musicPlaying) musicPaused = true;
    }
    void resumeMusic() override {
        record("resumeMusic", musicPath);
        musicPaused = false;
    }
    bool isMusicPlaying() const override { return musicPlaying && !musicPaused; }
    bool preloadMusic(const std::string& path) override {
        record("preloadMusic", path);
        return true;
    }
    void setMusicVolume(float v) override { record("setMusicVolume", "", false, 0, v); }

    int playEffect(const std::string& path, bool loop) override {
        // Counted up before use, so the first id is 1 and 0 stays free to mean that nothing plays.
        int id = ++m_nextId;
        record("playEffect", path, loop, id);
        playingEffects[id] = path;
        return id;
    }
    void stopEffect(int id) override {
        record("stopEffect", "", false, id);
        // An unknown or already stopped id is logged and otherwise ignored.
        playingEffects.erase(id);
    }
    void stopAllEffects() override {
        record("stopAllEffects");
        playingEffects.clear();
    }
    // Only logged: paused effects stay in playingEffects.
    void pauseAllEffects() override { record("pauseAllEffects"); }
    void resumeAllEffects() override { record("resumeAllEffects"); }
    bool preloadEffect(const std::string& path) override {
        record("preloadEffect", path);
        // Only preloading fills this set; playing an effect does not add its path.
        loadedEffects.insert(path);
        return true;
    }
    void unloadEffect(const std::string& path) override {
        record("unloadEffect", path);
        loadedEffects.erase(path);
        // Several ids may play the same file, so every entry with this path goes.
        std::erase_if(playingEffects, [&](const auto& e) { return e.second == path; });
    }
    void setEffectsVolume(float v) override { record("setEffectsVolume", "", false, 0, v); }

    int count(const std::string& op) const {
        return static_cast<int>(
            std::count_if(calls.begin(), calls.end(), [&](const Call& c) { return c.op == op; }));
    }
    // Searches from the newest call back; null when there is none. The pointer is into calls, so
    // the next recorded command may leave it dangling.
    const Call* last(const std::string& op) const {
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)
            if (it->op == op) return &*it;
        return nullptr;
    }

    std::vector<Call> calls;
    std::string musicPath;
    bool musicLoop = false;
    bool musicPlaying = false;
    bool musicPaused = false;
    std::map<int, std::string> playingEffects;
    std::set<std::string> loadedEffects;

private:
    void record(std::string op, std::string path = "", bool loop = false, int id = 0,
                float volume = 0) {
        calls.push_back(Call{std::move(op), std::move(path), loop, id, volume});
    }
    int m_nextId = 0;
};

}  // namespace engine
