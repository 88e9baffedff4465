/*
 * mMusic runs here against a recording audio backend, so the tests count the calls it makes and
 * look at paths and loop flags without any sound. Music requests are remembered in bgUrl even
 * while music is off and start when it is switched on. Effects pass through mMusicManager, which
 * refuses a name while its time window is open; the Director's steps run those windows down. Since
 * all of these are shared, the fixture resets them before and after each test.
 */
#include "core/mMusic.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/mMusicManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/scene/Director.h"
#include "support/CapturedLogTest.h"

namespace {

bool endsWith(const std::string& text, const std::string& tail) {
    // The size check comes first because the subtraction is unsigned and would wrap for a text
    // shorter than the tail.
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

class mMusicTest : public testsupport::CapturedLogTest {
protected:
    void SetUp() override {
        engine::Director::reset();
        auto backend = std::make_unique<engine::RecordingAudioBackend>();
        // The pointer is taken before the move, which leaves the local unique_ptr empty.
        audio = backend.get();
        engine::AudioEngine::getInstance().setBackend(std::move(backend));
        mMusic::restoreInitialValues();
        mMusicManager::getInstance()->clearEffects();
        CapturedLogTest::SetUp();
    }
    void TearDown() override {
        mMusicManager::getInstance()->clearEffects();
        mMusic::restoreInitialValues();
        // A fresh backend replaces the one the test used, so recorded calls do not reach the next
        // test and audio must not be used from here on.
        engine::AudioEngine::getInstance().setBackend(
            std::make_unique<engine::RecordingAudioBackend>());
        engine::Director::reset();
        CapturedLogTest::TearDown();
    }

    void musicOff() {
        mMusic::setBgOn(false);
        // Switching off may itself record calls, so they are cleared and the test counts from
        // zero.
        audio->calls.clear();
    }

    // Not owned: the audio engine holds the backend.
    engine::RecordingAudioBackend* audio = nullptr;
};

}  // namespace

// The request made while off keeps its loop flag as well as its name, so switching on starts the
// track as it was asked for.
TEST_F(mMusicTest, ATrackRequestedWhileOffStartsWhenMusicIsSwitchedOn) {
    musicOff();
    mMusic::playBg("1.mp3", true, true);
    EXPECT_EQ(audio->count("playMusic"), 0);
    EXPECT_EQ(mMusic::bgUrl, "1.mp3");

    mMusic::setBgOn(true);
    ASSERT_EQ(audio->count("playMusic"), 1);
    EXPECT_TRUE(endsWith(audio->musicPath, "/music/1.mp3")) << audio->musicPath;
    EXPECT_TRUE(audio->musicLoop);

    // Already on: the track runs on.
    mMusic::setBgOn(true);
    EXPECT_EQ(audio->count("playMusic"), 1);

    mMusic::setBgOn(false);
    EXPECT_EQ(audio->count("stopMusic"), 1);
    EXPECT_FALSE(mMusic::m_bgOn);
}

// The third argument compares with the last requested track. The play count goes 1, 1, 2, 3: the
// repeat is ignored, the forced restart and the change of track are not.
TEST_F(mMusicTest, KeepIfSameLeavesTheRequestedTrackAlone) {
    mMusic::playBg("1.mp3", true, true);
    mMusic::playBg("1.mp3", true, true);
    EXPECT_EQ(audio->count("playMusic"), 1);
    // Without keep-if-same the same track starts over.
    mMusic::playBg("1.mp3", true, false);
    EXPECT_EQ(audio->count("playMusic"), 2);
    mMusic::playBg("2.mp3", false, true);
    EXPECT_EQ(audio->count("playMusic"), 3);
    EXPECT_TRUE(endsWith(audio->musicPath, "/music/2.mp3"));
    EXPECT_FALSE(audio->musicLoop);

    // While off, keep-if-same on the requested track changes nothing at all.
    musicOff();
    mMusic::playBg("2.mp3", true, true);
    EXPECT_TRUE(audio->calls.empty());
    EXPECT_EQ(mMusic::bgUrl, "2.mp3");
}

// An empty request must not reach the backend as a path, though the switch itself still takes
// effect.
TEST_F(mMusicTest, SwitchingOnWithNoTrackRequestedPlaysNothing) {
    musicOff();
    mMusic::setBgOn(true);
    EXPECT_EQ(audio->count("playMusic"), 0);
    EXPECT_TRUE(mMusic::m_bgOn);
}

// Switching off does two things: it stops what is playing now and blocks later requests, so the
// play count stays at 1.
TEST_F(mMusicTest, EffectsSwitchedOffStopAndStaySilent) {
    mMusic::playEffect("sfx_button.mp3");
    ASSERT_EQ(audio->count("playEffect"), 1);
    EXPECT_TRUE(endsWith(audio->last("playEffect")->path, "/music/effect/sfx_button.mp3"));
    EXPECT_FALSE(audio->last("playEffect")->loop);

    mMusic::setEffectOn(false);
    EXPECT_EQ(audio->count("stopAllEffects"), 1);
    EXPECT_TRUE(audio->playingEffects.empty());
    mMusic::playEffect("sfx_button.mp3");
    EXPECT_EQ(audio->count("playEffect"), 1);
}

TEST_F(mMusicTest, AWindowKeepsAnEffectFromPlayingTwice) {
    engine::Director& director = engine::Director::getInstance();
    mMusic::playEffect("sfx_spceial_6", 0.1f);
    mMusic::playEffect("sfx_spceial_6", 0.1f);
    ASSERT_EQ(audio->count("playEffect"), 1);
    // The name without an extension reaches its file.
    EXPECT_TRUE(endsWith(audio->last("playEffect")->path, "/music/effect/sfx_spceial_6"))
        << audio->last("playEffect")->path;
    // The log holds the manager's answer to each request: 1 for accepted, 0 for refused. Both
    // lines must follow each other directly.
    EXPECT_NE(log.find("addEffect 1\naddEffect 0\n"), std::string::npos);

    // Half of the 0.1 s window is left after this step, so the name is still refused.
    director.step(0.05f);
    mMusic::playEffect("sfx_spceial_6", 0.1f);
    EXPECT_EQ(audio->count("playEffect"), 1);
    // The scheduler ticks the manager: once 0.1 s has passed the name plays again.
    director.step(0.05f);
    mMusic::playEffect("sfx_spceial_6", 0.1f);
    EXPECT_EQ(audio->count("playEffect"), 2);
}

// The tick takes 0.1 s off every entry and drops those with nothing left: "a", "c" and "d" go,
// while "b" and "B" stay in the order they were added. A window of zero or less is still accepted
// and lasts until the next tick.
TEST_F(mMusicTest, ManagerTickDropsSpentWindowsInOrder) {
    mMusicManager* manager = mMusicManager::getInstance();
    EXPECT_TRUE(manager->addEffect("a", 0.0f));
    EXPECT_TRUE(manager->addEffect("b", 0.3f));
    EXPECT_TRUE(manager->addEffect("c", -1.0f));
    EXPECT_TRUE(manager->addEffect("d", 0.1f));
    EXPECT_FALSE(manager->addEffect("b", 5.0f));
    EXPECT_FALSE(manager->addEffect("a", 5.0f));  // still listed until the next tick
    EXPECT_TRUE(manager->addEffect("B", 5.0f));   // names compare exactly

    manager->tick(0.1f);
    ASSERT_EQ(manager->getEffects().size(), 2u);
    EXPECT_EQ(manager->getEffects()[0].name, "b");
    // 0.3 - 0.1 = 0.2 also shows that the refused request for 5 s did not lengthen the window
    // already open.
    EXPECT_FLOAT_EQ(manager->getEffects()[0].secondsLeft, 0.2f);
    EXPECT_EQ(manager->getEffects()[1].name, "B");
    // Once its entry has been dropped, the same name is accepted again.
    EXPECT_TRUE(manager->addEffect("a", 1.0f));
}

// The window is opened before the on/off switch is consulted, so a silent request still blocks the
// next one. With no step in between, the second request is refused even though effects are on
// again.
TEST_F(mMusicTest, AWindowRunsWhileEffectsAreOff) {
    mMusic::setEffectOn(false);
    mMusic::playEffect("sfx_spceial_6", 0.1f);
    mMusic::setEffectOn(true);
    mMusic::playEffect("sfx_spceial_6", 0.1f);
    EXPECT_EQ(audio->count("playEffect"), 0);
    EXPECT_NE(log.find("addEffect 1\naddEffect 0\n"), std::string::npos);
}

// A name of 100 characters is not cut to a shorter path, which might name another file; nothing is
// played. The track request is still remembered in full.
TEST_F(mMusicTest, NamesTooLongForTheBufferPlayNothing) {
    const std::string longName(100, 'x');
    mMusic::playEffect(longName);
    mMusic::playBg(longName, true, false);
    EXPECT_EQ(audio->count("playEffect"), 0);
    EXPECT_EQ(audio->count("playMusic"), 0);
    EXPECT_EQ(mMusic::bgUrl, longName);
}
