/*
 * Two switches and one remembered track name stand between the game and the audio engine. A track
 * request is recorded in bgUrl even while music is off, so that setBgOn or resumeBG can start it
 * later. Effects are not remembered: one asked for while effects are off is dropped.
 */
#include "core/mMusic.h"

#include "core/mMusicManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"

bool mMusic::m_bgOn = true;
bool mMusic::m_effectOn = true;
std::string mMusic::bgUrl;

namespace {

// A longer name would have been cut short into another file's name; it plays nothing.
bool fits(const std::string& file) {
    if (file.size() <= mMusic::kMaxNameLength) return true;
    engine::log("mMusic: sound name of %zu characters refused: %.40s...", file.size(),
                file.c_str());
    return false;
}

void startTrack(const std::string& file, bool loop) {
    if (fits(file)) engine::AudioEngine::getInstance().playBackgroundMusic(file, loop);
}

void startEffect(const std::string& file) {
    if (fits(file)) engine::AudioEngine::getInstance().playEffect(file, false);
}

}  // namespace

// With keep, a repeat of the recorded name returns before anything else is looked at, so it does
// not restart a track that stopBG silenced; resumeBG does.
void mMusic::playBg(const std::string& file, bool loop, bool keep) {
    if (keep && bgUrl == file) return;
    bgUrl = file;
    if (m_bgOn) startTrack(file, loop);
}

void mMusic::playEffect(const std::string& file) {
    if (m_effectOn) startEffect(file);
}

void mMusic::playEffect(const std::string& file, float window) {
    // Listed whether or not effects are on, so the window runs even in silence.
    const bool accepted = mMusicManager::getInstance()->addEffect(file, window);
    engine::log("addEffect %d", accepted ? 1 : 0);
    if (accepted && m_effectOn) startEffect(file);
}

void mMusic::setBgOn(bool on) {
    if (on) {
        // m_bgOn still holds the old value here, so switching on twice does not restart the track.
        // The restart loops, whatever loop value playBg was given.
        if (!m_bgOn && !bgUrl.empty()) startTrack(bgUrl, true);
    } else {
        engine::AudioEngine::getInstance().stopBackgroundMusic(false);
    }
    m_bgOn = on;
}

void mMusic::setEffectOn(bool on) {
    m_effectOn = on;
    if (!on) engine::AudioEngine::getInstance().stopAllEffects();
}

void mMusic::preloadBg(const std::string& file) {
    if (fits(file)) engine::AudioEngine::getInstance().preloadBackgroundMusic(file);
}

void mMusic::stopBG() {
    engine::AudioEngine::getInstance().stopBackgroundMusic(false);
}

void mMusic::resumeBG() {
    if (m_bgOn && !bgUrl.empty()) startTrack(bgUrl, true);
}

void mMusic::restoreInitialValues() {
    m_bgOn = true;
    m_effectOn = true;
    bgUrl.clear();
}
