/*
 * Drives AppDelegate through launch, background and foreground, and checks what each leaves in the
 * director, the registry, the settings store and the audio and Java fakes. The fixture installs
 * both fakes before a test builds its AppDelegate, and a test calls launch() before it sends the
 * app to the background. Time comes from two sources that move separately: bootMillis in the Java
 * fake, read as the monotonic clock, and the wall clock of CoreTest.
 */
#include "core/AppDelegate.h"

#include <memory>

#include "CoreTestSupport.h"
#include "android/SocialUtils.h"
#include "core/HttpManager.h"
#include "core/SaveKeys.h"
#include "core/TimeServerSetting.h"
#include "core/mMusic.h"
#include "core/mTools.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "navigation/SceneLogo.h"
#include "tests/game/android/FakeJavaBridge.h"

namespace {

class AppDelegateTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        engine::Director::reset();
        auto fake = std::make_unique<FakeJavaBridge>();
        java = fake.get();
        // setJavaBridge takes ownership of the fake, so java is only a borrowed pointer, valid
        // until TearDown replaces the bridge. The audio backend below follows the same pattern.
        setJavaBridge(std::move(fake));
        auto backend = std::make_unique<engine::RecordingAudioBackend>();
        audio = backend.get();
        engine::AudioEngine::getInstance().setBackend(std::move(backend));
        mMusic::restoreInitialValues();
        SocialUtils::m_isSending = false;
        SocialUtils::m_isSuccess = false;
        // Launching replaces the search paths of the shared FileUtils, so the old ones are kept
        // here for TearDown to put back.
        searchPaths = engine::FileUtils::getInstance().getSearchPaths();
    }
    void TearDown() override {
        engine::FileUtils::getInstance().setSearchPaths(searchPaths);
        SocialUtils::m_isSending = false;
        SocialUtils::m_isSuccess = false;
        mMusic::restoreInitialValues();
        engine::AudioEngine::getInstance().setBackend(
            std::make_unique<engine::RecordingAudioBackend>());
        setJavaBridge(nullptr);
        HttpManager::URL_dateHost = TimeServerSetting::kDefaultUrl;
        engine::Director::reset();
        CoreTest::TearDown();
    }

    // A pause of `monotonic` seconds during which the wall clock moved `wall` seconds.
    void pause(AppDelegate& app, int monotonic, int wall) {
        // Both clocks move between the two calls, so the app sees the pause only as the difference
        // of its readings. The Java fake counts milliseconds, widened to 64 bits before the
        // multiplication; the wall clock counts seconds.
        app.applicationDidEnterBackground();
        java->bootMillis += static_cast<std::int64_t>(monotonic) * 1000;
        clock += wall;
        app.applicationWillEnterForeground();
    }

    FakeJavaBridge* java = nullptr;
    engine::RecordingAudioBackend* audio = nullptr;
    std::vector<std::string> searchPaths;
};

}  // namespace

TEST(AppDelegateDesignTest, DesignHeightIsTheLongSideOverA640ShortSide) {
    struct Case {
        float width, height;
        int expected;
    };
    // The result is long * 640 / short with the fraction cut off: 1280 * 640 / 720 is 1137.8 and
    // gives 1137, 2340 * 640 / 1080 is 1386.7 and gives 1386. Orientation makes no difference. A
    // frame with a zero side has no usable ratio and gets 960.
    const Case cases[] = {
        {720, 1280, 1137}, {1280, 720, 1137}, {800, 480, 1066},   {480, 800, 1066}, {600, 600, 640},
        {640, 960, 960},   {540, 960, 1137},  {1080, 2340, 1386}, {0, 960, 960},    {640, 0, 960},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AppDelegate::designHeightForFrame(c.width, c.height), c.expected)
            << c.width << "x" << c.height;
}

TEST_F(AppDelegateTest, LaunchSetsUpTheGameInOrder) {
    engine::Director& director = engine::Director::getInstance();
    director.setFrameSize(engine::Size(720, 1280));
    AppDelegate app;
    ASSERT_TRUE(app.launch());

    EXPECT_EQ(engine::FileUtils::getInstance().getSearchPaths(),
              (std::vector<std::string>{"music/effect", "music"}));
    EXPECT_EQ(mData::m_WIDTH, 640);
    EXPECT_EQ(mData::m_HEIGHT, 1137);
    EXPECT_EQ(director.getWinSize().width, 640);
    EXPECT_EQ(director.getWinSize().height, 1137);
    EXPECT_DOUBLE_EQ(director.getAnimationInterval(), 1.0 / 60);
    // First run: the defaults are written and committed.
    EXPECT_EQ(committedString(SaveKeys::kSaveFlag), "1");
    EXPECT_EQ(mData::getText("nihao0"), "Connecting...");
    EXPECT_NE(dynamic_cast<SceneLogo*>(director.getRunningScene()), nullptr);
    EXPECT_EQ(HttpManager::URL_dateHost, TimeServerSetting::resolve());

    // A second launch call does not run the handler again.
    mData::m_HEIGHT = 1;
    EXPECT_TRUE(app.launch());
    EXPECT_EQ(mData::m_HEIGHT, 1);
}

TEST_F(AppDelegateTest, LaunchAppliesTheSavedSwitchesAndHooks) {
    {
        AppDelegate first;
        ASSERT_TRUE(first.launch());
    }
    mSave::setBoolForKey(SaveKeys::kIsMusicOn, false);
    mSave::setBoolForKey(SaveKeys::kIsEffectOn, false);
    // relaunch() reopens the store from its file, so switches that were not flushed would be lost.
    mSave::flush();
    relaunch();
    engine::Director::reset();
    // Drops the hooks attached by the first launch, so the checks below can only pass through
    // hooks the second one attached.
    resetCoreServices();
    AppDelegate second;
    ASSERT_TRUE(second.launch());
    EXPECT_FALSE(mMusic::m_bgOn);
    EXPECT_FALSE(mMusic::m_effectOn);

    java->dataLink = false;
    EXPECT_FALSE(coreServices().linkNet());
    coreServices().event("event_01");
    EXPECT_EQ(java->calls.back(), "event event_01");
}

TEST_F(AppDelegateTest, ForegroundCancelsAClockMovedDuringThePause) {
    struct Case {
        int monotonic, wall;
        int correction;
        const char* line;
    };
    // The correction is monotonic minus wall, added to m_TimeInterval: 600 - 4200 = -3600 and 100
    // - (-3500) = 3600. It is applied whatever its size; only the log line depends on it, with 300
    // still logging the plain difference and 301 the warning.
    const Case cases[] = {
        {600, 4200, -3600, "啊！时间相差了5分钟，可能他在作弊！"},
        {100, 100, 0, "计算显示的时间差是0"},
        {400, 100, 300, "计算显示的时间差是300"},
        {401, 100, 301, "啊！时间相差了5分钟，可能他在作弊！"},
        {100, -3500, 3600, "啊！时间相差了5分钟，可能他在作弊！"},  // clock moved back
        {250, 0, 250, "计算显示的时间差是250"},
    };
    AppDelegate app;
    ASSERT_TRUE(app.launch());
    // The odd 789 ms are in both readings of a pause, so cutting to whole seconds does not change
    // the difference: 124056 - 123456 = 600 in the first case.
    java->bootMillis = 123'456'789;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Starting from 50 rather than 0 shows that the correction is added to the old interval,
        // not stored over it.
        mData::m_TimeInterval = 50;
        logText.clear();
        pause(app, c.monotonic, c.wall);
        EXPECT_EQ(mData::m_TimeInterval, 50 + c.correction);
        EXPECT_TRUE(logged(std::string("AppDelegate::applicationWillEnterForeground\n")));
        EXPECT_TRUE(logged(std::string(c.line) + "\n")) << logText;
    }
}

TEST_F(AppDelegateTest, BackgroundStopsTheGameAndForegroundRestartsIt) {
    engine::Director& director = engine::Director::getInstance();
    AppDelegate app;
    ASSERT_TRUE(app.launch());
    // One millisecond short of 6 s: the reading is cut to 5, not rounded.
    java->bootMillis = 5'999;
    clock = 1'000'000;
    app.applicationDidEnterBackground();
    EXPECT_FALSE(director.isAnimating());
    EXPECT_EQ(audio->count("pauseMusic"), 1);
    EXPECT_EQ(app.getMonotonicSecondsAtBackground(), 5);
    EXPECT_EQ(app.getLocalSecondsAtBackground(), 1'000'000);

    app.applicationWillEnterForeground();
    EXPECT_TRUE(director.isAnimating());
    EXPECT_EQ(audio->count("resumeMusic"), 1);

    // With music off the track is left alone.
    mMusic::setBgOn(false);
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    EXPECT_EQ(audio->count("pauseMusic"), 1);
    EXPECT_EQ(audio->count("resumeMusic"), 1);
}

TEST_F(AppDelegateTest, WithoutAMonotonicClockTheCorrectionIsKept) {
    AppDelegate app;
    ASSERT_TRUE(app.launch());
    java->bootMillis = 10'000;
    pause(app, 100, 100);  // a good reading stays from this pause
    java->missing.insert("elapsedRealtime");
    mData::m_TimeInterval = 7;
    pause(app, 600, 4200);
    EXPECT_EQ(mData::m_TimeInterval, 7);
    EXPECT_EQ(app.getMonotonicSecondsAtBackground(), 10);
    // The clock comes back, but the last pause had no reading of its own.
    java->missing.clear();
    // The only monotonic reading kept is the 10 from the first pause. Against the 710 s the fake
    // shows now, it would make a pause of 700 s, so an interval still at 7 shows that the stale
    // reading is not used.
    app.applicationWillEnterForeground();
    EXPECT_EQ(mData::m_TimeInterval, 7);
}

TEST_F(AppDelegateTest, ReturningDuringAShareCountsAsSuccess) {
    AppDelegate app;
    ASSERT_TRUE(app.launch());
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    EXPECT_FALSE(SocialUtils::m_isSuccess);

    SocialUtils::m_isSending = true;
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    EXPECT_TRUE(SocialUtils::m_isSuccess);
}
