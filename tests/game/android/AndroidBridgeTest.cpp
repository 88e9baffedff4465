/*
 * Drives the game's Android-facing helpers through a replaceable Java bridge and checks what
 * reaches Java, what is logged and what is answered when a Java method is missing. The fixture
 * tests install a FakeJavaBridge, set its answers or its missing names, call a static helper, then
 * read the recorded calls, the captured log or the share flags. The last two tests run without the
 * fixture: one uses the desktop bridge with a real file and clock, the other feeds surfaces to a
 * RendererHost and counts launches and notifications.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "FakeJavaBridge.h"
#include "android/DesktopJavaBridge.h"
#include "android/RendererHost.h"
#include "android/SocialUtils.h"
#include "android/mNet.h"
#include "android/uMengTongJi.h"
#include "core/mShareNode.h"
#include "engine/base/NotificationCenter.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Director.h"
#include "support/CapturedLogTest.h"

namespace {

class AndroidBridgeTest : public testsupport::CapturedLogTest {
protected:
    void SetUp() override {
        auto fake = std::make_unique<FakeJavaBridge>();
        // Taken before the move, which leaves the unique_ptr empty.
        java = fake.get();
        setJavaBridge(std::move(fake));
        // These flags are static and outlive a test, so they are reset on both sides of each one.
        SocialUtils::m_isSuccess = false;
        SocialUtils::m_isSending = false;
        CapturedLogTest::SetUp();
    }
    void TearDown() override {
        setJavaBridge(nullptr);
        SocialUtils::m_isSuccess = false;
        SocialUtils::m_isSending = false;
        CapturedLogTest::TearDown();
    }
    // A substring match: a text spanning two lines also proves their order and that nothing was
    // logged between them.
    bool logged(const std::string& text) const { return log.find(text) != std::string::npos; }

    // Not owned; the installed bridge slot holds the fake, so use this only until TearDown
    // replaces it.
    FakeJavaBridge* java = nullptr;
};

}  // namespace

TEST_F(AndroidBridgeTest, NetworkCheckAnswersFromJavaOrCountsAsConnected) {
    java->dataLink = false;
    EXPECT_FALSE(mNet::isLinkNet());
    EXPECT_TRUE(logged("In isLinkNet function C\nI have get the getIsDataLink function\n"));
    java->dataLink = true;
    EXPECT_TRUE(mNet::isLinkNet());

    log.clear();
    java->dataLink = false;
    // The fake returns false before it writes its answer, and dataLink is still false, so the true
    // below can only be the fallback.
    java->missing.insert("getIsDataLink");
    EXPECT_TRUE(mNet::isLinkNet());
    EXPECT_TRUE(logged("In isLinkNet function C\nDo not have getIsDataLink function\n"));
}

TEST_F(AndroidBridgeTest, RegisteringClearsAnOldSuccessEvenWithoutJava) {
    SocialUtils::m_isSuccess = true;
    SocialUtils::registerWeixin(SocialUtils::WeiXinAppID);
    EXPECT_FALSE(SocialUtils::m_isSuccess);
    EXPECT_EQ(java->calls.back(), "registerWeiXin " + SocialUtils::WeiXinAppID);
    EXPECT_TRUE(logged("In registerWeixinForAndroid C\nI find the registerWeiXin function\n"));

    // Assignment replaces the whole set, and the flag is raised again because the first
    // registration cleared it.
    java->missing = {"registerWeiXin", "sendMsgToTimeLine"};
    SocialUtils::m_isSuccess = true;
    SocialUtils::registerWeixin("wx1");
    EXPECT_FALSE(SocialUtils::m_isSuccess);
    EXPECT_TRUE(logged("I do not find the registerWeiXin function"));
    SocialUtils::shareToWeixin("/tmp/x.png");
    EXPECT_TRUE(logged(
        "In the function sendMsgToTimeLine\nI do not find the sendMsgToTimeLine function\n"));
}

TEST_F(AndroidBridgeTest, ShareGoesToTheTimelineWithTheFullPath) {
    SocialUtils::shareToWeixin(SocialUtils::shareImagePath());
    EXPECT_EQ(java->calls.back(), "sendMsgToTimeLine " + SocialUtils::shareImagePath());
    EXPECT_TRUE(
        logged("In the function sendMsgToTimeLine\nI find the sendMsgToTimeLine function\n"));
}

// The path handed to Java and the one the render texture writes to are worked out separately and
// must agree, or Java would look for the card in the wrong place.
TEST_F(AndroidBridgeTest, ImagePathIsWhereTheShareCardIsWritten) {
    const std::optional<std::string> path = SocialUtils::imagePathForJava();
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(*path, engine::FileUtils::getInstance().getWritablePath() + "myShare.png");
    EXPECT_EQ(*path, engine::RenderTexture::outputPathFor(mShareNode::kFileName));
    // Makes hasMainActivity() answer false, which leaves the path empty.
    java->missing.insert("getInstance");
    EXPECT_FALSE(SocialUtils::imagePathForJava().has_value());
}

TEST_F(AndroidBridgeTest, SuccessCallbackMayComeFromAnotherThread) {
    std::thread javaThread([] { SocialUtils::onShareSuccess(); });
    // Joining before the read guarantees that the other thread's write is finished and visible
    // here.
    javaThread.join();
    EXPECT_TRUE(SocialUtils::m_isSuccess);
}

TEST_F(AndroidBridgeTest, AnalyticsCallsReachJavaAndAreSkippedWhenMissing) {
    uMengTongJi::levelStart(12);
    uMengTongJi::levelFailed(12);
    uMengTongJi::levelFinish(13);
    uMengTongJi::eventTongJi("event_171");
    EXPECT_EQ(java->calls, (std::vector<std::string>{"levelStart 12", "levelFailed 12",
                                                     "levelFinish 13", "event event_171"}));
    java->missing = {"levelStart", "event"};
    java->calls.clear();
    uMengTongJi::levelStart(1);
    uMengTongJi::eventTongJi("event_00");
    EXPECT_TRUE(java->calls.empty());
    // The log is never cleared in this test, so this covers the four delivered calls as well as
    // the skipped ones.
    EXPECT_TRUE(log.empty());
}

TEST(DesktopJavaBridgeTest, AnalyticsGoToTheLogFileAndTheClockIsMonotonic) {
    // The process id keeps test processes running at the same time out of each other's directory;
    // leftovers are removed because the whole file is compared.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("pavix-analytics-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    engine::FileUtils& files = engine::FileUtils::getInstance();
    const std::string oldWritable = files.getWritablePath();
    files.setWritablePath(dir.string() + "/");
    setJavaBridge(nullptr);  // the desktop stand-in

    uMengTongJi::levelStart(3);
    uMengTongJi::levelFinish(3);
    uMengTongJi::eventTongJi("event_01");
    std::ifstream in(dir / DesktopJavaBridge::kAnalyticsFile);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "levelStart 3\nlevelFinish 3\nevent event_01\n");
    EXPECT_TRUE(SocialUtils::imagePathForJava().has_value());

    DesktopJavaBridge bridge;
    std::int64_t first = 0, second = 0;
    ASSERT_TRUE(bridge.elapsedRealtime(first));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(bridge.elapsedRealtime(second));
    EXPECT_GT(first, 0);
    // sleep_for waits at least the time asked, and cutting to whole milliseconds keeps the gap:
    // 5.9 and 25.9 become 5 and 25, still 20 apart.
    EXPECT_GE(second - first, 20);

    // FileUtils is shared by the whole process, so the old path goes back before the directory is
    // deleted.
    files.setWritablePath(oldWritable);
    std::filesystem::remove_all(dir);
}

namespace {

// Counts launches through a pointer to the test's own variable, which stays readable whoever owns
// the application.
struct CountingApplication : engine::Application {
    int* launches;
    explicit CountingApplication(int* n) : launches(n) {}
    bool applicationDidFinishLaunching() override {
        ++*launches;
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

}  // namespace

TEST(RendererHostTest, OnlyTheFirstSurfaceLaunchesTheGame) {
    engine::Director::reset();
    int launches = 0;
    int built = 0;
    int foregroundPosts = 0;
    // The counter's address doubles as the observer's identity, used again below to remove it.
    engine::NotificationCenter::getInstance().addObserver(
        &foregroundPosts, RendererHost::kComeToForeground, [&](engine::Ref* object) {
            EXPECT_EQ(object, nullptr);
            ++foregroundPosts;
        });
    {
        // The inner block destroys the host before the observer is removed and the Director reset.
        RendererHost host([&] {
            ++built;
            return std::make_unique<CountingApplication>(&launches);
        });
        host.surfaceCreated(720, 1280);
        EXPECT_EQ(engine::Director::getInstance().getFrameSize().width, 720);
        EXPECT_EQ(engine::Director::getInstance().getFrameSize().height, 1280);
        EXPECT_EQ(launches, 1);
        EXPECT_EQ(foregroundPosts, 0);

        // Each later surface posts one notification, giving two, while the application built for
        // the first surface is kept.
        host.surfaceCreated(1280, 720);
        host.surfaceCreated(720, 1280);
        EXPECT_EQ(built, 1);
        EXPECT_EQ(launches, 1);
        EXPECT_EQ(foregroundPosts, 2);
        EXPECT_NE(host.getApplication(), nullptr);
    }
    // The callback refers to a local variable, so it must be gone before the test returns.
    engine::NotificationCenter::getInstance().removeAllObservers(&foregroundPosts);
    engine::Director::reset();
}
