/*
 * Tests how HttpManager gets the time from the Date line of an HTTP answer, and what its caller
 * sees when the server errs, stalls or answers too late. Parsing is tested directly on header
 * texts; the network path runs against a scripted server, with TimeRequester as the caller.
 * createHttpRequest() starts a request, frames stepped by pumpUntil() let the answer in,
 * getReceive() turns true once a usable one is there, and matchingData2Time_LONG() turns getData()
 * into seconds. The fixture resets the shared director and registry around each test.
 */
#include "core/HttpManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "ScriptedHttpServer.h"
#include "core/TimeServerSetting.h"
#include "core/mData.h"
#include "engine/network/HttpClient.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/touch/TouchDispatcher.h"
#include "support/CapturedLogTest.h"

using namespace std::chrono_literals;

namespace {

// The device sits in UTC+8, where the network time is the true time.
class ChinaTimeZone {
public:
    // The old value is copied because setenv may invalidate the pointer getenv returned. In POSIX
    // notation the sign is reversed, so CST-8 lies eight hours ahead of UTC, and tzset makes the C
    // library take up the change.
    ChinaTimeZone() {
        if (const char* tz = std::getenv("TZ")) m_old = tz;
        ::setenv("TZ", "CST-8", 1);
        ::tzset();
    }
    ~ChinaTimeZone() {
        if (m_old)
            ::setenv("TZ", m_old->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    // Empty when TZ was not set at all, which the destructor must undo with unsetenv rather than
    // with an empty string.
    std::optional<std::string> m_old;
};

class HttpManagerTest : public testsupport::CapturedLogTest {
protected:
    void SetUp() override {
        engine::Director::reset();
        mData::restoreInitialValues();
        CapturedLogTest::SetUp();
    }
    void TearDown() override {
        engine::HttpClient::getInstance().shutdown();
        engine::Director::reset();
        CapturedLogTest::TearDown();
        mData::restoreInitialValues();
    }

    bool logged(const std::string& text) const { return log.find(text) != std::string::npos; }

    // Runs frames of `dt` (with a little real time between) until done or the limit.
    bool pumpUntil(const std::function<bool()>& done, float dt = 1.0f / 60,
                   std::chrono::milliseconds limit = 5s) {
        // The limit is real time, because answers come from a server that runs in real time, while
        // dt is engine time only: 50 frames of 0.1 s are 5 s to the engine but about 0.1 s of
        // sleeping here. done() runs once before each frame, so callers also use it for their own
        // work per frame.
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            engine::Director::getInstance().step(dt);
            std::this_thread::sleep_for(2ms);
        }
        return true;
    }

    ChinaTimeZone zone;
};

// What the cover and the win screen do with a manager each frame.
struct TimeRequester {
    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
    engine::RefPtr<HttpManager> manager;
    bool gotTime = false;
    bool gaveUp = false;
    int seconds = 0;

    explicit TimeRequester(const std::string& url) {
        engine::Director::getInstance().runWithScene(scene.get());
        manager = HttpManager::create();
        scene->addChild(manager.get(), 2147483637, -1);
        manager->createHttpRequest(url, url, scene.get());
    }
    bool done() const { return gotTime || gaveUp; }
    void frame(float dt) {
        if (!manager) return;
        // The answer is looked at before the time is advanced, so one that is there in the last
        // frame still counts.
        if (manager->getReceive()) {
            seconds = manager->matchingData2Time_LONG(manager->getData());
            gotTime = true;
            forget();
            return;
        }
        // The caller, not the manager, advances the waiting time, and it does so in frame time.
        // Exactly 5 s is not yet too long.
        manager->setTime(manager->getTime() + dt);
        if (manager->getTime() > 5) {
            gaveUp = true;
            forget();
        }
    }
    void forget() {
        // The scene holds its own reference, so dropping only ours would leave the manager in the
        // scene. This needs a live manager, so it may run only once.
        manager->removeFromParentAndCleanup(true);
        manager.reset();
    }
};

}  // namespace

TEST_F(HttpManagerTest, ReadsTheDateLineOfAHeader) {
    struct Case {
        const char* header;
        int year, month, day, hour, minute, second;
        int seconds;
    };
    // Eight hours are added to the header's hour without a carry into the day: 08 becomes 16, and
    // 20 becomes 28 on the same date. The seconds are still the Unix time of the GMT moment:
    // 1418169600 for midnight plus 20 * 3600 gives 1418241600. The lower-case "date:" shows that
    // the case of the field name does not matter.
    const Case cases[] = {
        {"HTTP/1.1 200 OK\r\nDate: Wed, 10 Dec 2014 08:42:25 GMT\r\nServer: x\r\n\r\n", 2014, 12,
         10, 16, 42, 25, 1418200945},
        // 20:00 GMT is already the next day here, while the date fields keep the header's day.
        {"HTTP/1.1 200 OK\r\nDate: Wed, 10 Dec 2014 20:00:00 GMT\r\n\r\n", 2014, 12, 10, 28, 0, 0,
         1418241600},
        {"HTTP/1.1 200 OK\r\ndate: Mon, 01 Jan 2024 00:00:59 GMT\r\n\r\n", 2024, 1, 1, 8, 0, 59,
         1704067259},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        engine::RefPtr<HttpManager> manager = HttpManager::create();
        std::string text = c.header;
        // The data a request delivers ends in a NUL, so the parser gets the same form here.
        text.push_back('\0');
        EXPECT_EQ(manager->matchingData2Time_LONG(text), c.seconds);
        EXPECT_EQ(manager->m_year, c.year);
        EXPECT_EQ(manager->m_month, c.month);
        EXPECT_EQ(manager->m_day, c.day);
        EXPECT_EQ(manager->m_hour, c.hour);
        EXPECT_EQ(manager->m_minute, c.minute);
        EXPECT_EQ(manager->m_second, c.second);
    }
    EXPECT_TRUE(logged("aaaaaaaaaaa\nWed 10 Dec 2014 08 42 25\n"));
}

TEST_F(HttpManagerTest, RefusesTextsWithoutAWellFormedDateLine) {
    // Among the rules tested: X-Date is not taken for Date, month names must match in case, the
    // hour must be in range, the year needs four digits, and a line cut off in the minutes is not
    // read as far as it goes.
    const std::string texts[] = {
        std::string(1, '\0'),
        "HTTP/1.1 200 OK\r\nServer: x\r\n\r\n",
        "HTTP/1.1 200 OK\r\nX-Date: Wed, 10 Dec 2014 08:42:25 GMT\r\n\r\n",
        "HTTP/1.1 200 OK\r\nDate: Wed, 10 Foo 2014 08:42:25 GMT\r\n",
        "HTTP/1.1 200 OK\r\nDate: Wed, 10 dec 2014 08:42:25 GMT\r\n",
        "HTTP/1.1 200 OK\r\nDate: Wed, 10 Dec 2014 08-42-25 GMT\r\n",
        "HTTP/1.1 200 OK\r\nDate: Wed, 10 Dec 2014 25:42:25 GMT\r\n",
        "HTTP/1.1 200 OK\r\nDate: Wed, 10 Dec 14 08:42:25 GMT\r\n",
        "HTTP/1.1 200 OK\r\nDate: Wednesdays, 10 Dec 2014 08:42:25 GMT\r\n",
        "HTTP/1.1 200 OK\r\nDate: Wed, 10 Dec 2014 08:4",
        "HTTP/1.1 200 OK\r\nDate: Wed, 10 Dec 2014 0%n:%s:25 GMT\r\n",
        "Date: Wed, 10 Dec 2099 08:42:25 GMT",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        engine::RefPtr<HttpManager> manager = HttpManager::create();
        // No date yields -1, so fields still at -1 prove that a refused text writes nothing to
        // them, even when its first parts were readable.
        manager->m_year = manager->m_month = manager->m_day = -1;
        manager->m_hour = manager->m_minute = manager->m_second = -1;
        EXPECT_EQ(manager->matchingData2Time_LONG(text), 0);
        EXPECT_EQ(manager->m_year, -1);
        EXPECT_EQ(manager->m_day, -1);
        EXPECT_EQ(manager->m_hour, -1);
        EXPECT_EQ(manager->m_second, -1);
    }
}

TEST_F(HttpManagerTest, StartsDimAndEmpty) {
    engine::RefPtr<HttpManager> manager = HttpManager::create();
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->getColor(), (engine::Color3B{0, 0, 0}));
    EXPECT_EQ(manager->getOpacity(), 200);
    EXPECT_TRUE(manager->getUrl().empty());
    EXPECT_TRUE(manager->getData().empty());
    EXPECT_FALSE(manager->getReceive());
    EXPECT_EQ(manager->getTime(), 0.0f);
}

TEST_F(HttpManagerTest, AnAnsweringServerGivesTheTime) {
    ScriptedHttpServer server(
        {ScriptedHttpServer::answer(200, "Date: Wed, 10 Dec 2014 08:42:25 GMT\r\n"), 0ms, false});
    ASSERT_TRUE(server.ok());
    TimeRequester requester(server.url());
    EXPECT_EQ(requester.manager->getUrl(), server.url());
    HttpManager* manager = requester.manager.get();
    std::string data;
    ASSERT_TRUE(pumpUntil([&] {
        // The data is copied before frame(), which drops the manager as soon as it has read the
        // answer. That same call makes done() true, so pumpUntil() stops and the raw pointer is
        // not used again.
        if (manager && manager->getReceive()) data = manager->getData();
        requester.frame(1.0f / 60);
        return requester.done();
    }));
    EXPECT_TRUE(requester.gotTime);
    EXPECT_EQ(requester.seconds, 1418200945);
    // The raw header with one NUL added.
    EXPECT_EQ(data.rfind("HTTP/1.1 200", 0), 0u);
    ASSERT_FALSE(data.empty());
    EXPECT_EQ(data.back(), '\0');
    EXPECT_TRUE(logged(server.url() + " completed"));
    EXPECT_TRUE(logged("response code: 200"));
}

TEST_F(HttpManagerTest, ErrorStatusOrMissingDateIsNoAnswer) {
    // The first answer has a good date but status 500; the others have status 200 and no usable
    // date. All leave getReceive() false, so to the caller they look the same as silence.
    const std::string answers[] = {
        ScriptedHttpServer::answer(500, "Date: Wed, 10 Dec 2014 08:42:25 GMT\r\n", "broken"),
        ScriptedHttpServer::answer(200, "Server: plain\r\n"),
        ScriptedHttpServer::answer(200, "Date: sometime soon\r\n"),
    };
    for (const std::string& answer : answers) {
        SCOPED_TRACE(answer);
        ScriptedHttpServer server({answer, 0ms, false});
        ASSERT_TRUE(server.ok());
        engine::Director::reset();
        TimeRequester requester(server.url());
        HttpManager* manager = requester.manager.get();
        log.clear();
        // Only the engine runs during this wait; requester.frame() is not called, so the
        // requester's five seconds have not begun. The 60 frames of 0.1 s below make 6 s, enough
        // to pass them.
        ASSERT_TRUE(pumpUntil([&] { return logged("response code:"); }));
        EXPECT_FALSE(manager->getReceive());
        // The requester waits its 5 s of frame time and gives up.
        for (int i = 0; i < 60 && !requester.done(); ++i) requester.frame(0.1f);
        EXPECT_TRUE(requester.gaveUp);
        EXPECT_FALSE(requester.gotTime);
    }
}

TEST_F(HttpManagerTest, AStallingServerMakesTheRequesterGiveUpAfterFiveSeconds) {
    ScriptedHttpServer server({"", 0ms, true});
    ASSERT_TRUE(server.ok());
    TimeRequester requester(server.url());
    int frames = 0;
    // Frames of 0.1 s: the 51st passes 5 s.
    ASSERT_TRUE(pumpUntil(
        [&] {
            requester.frame(0.1f);
            ++frames;
            return requester.done();
        },
        0.1f));
    EXPECT_TRUE(requester.gaveUp);
    EXPECT_EQ(frames, 51);
    // The manager is gone and so is its request.
    EXPECT_EQ(engine::HttpClient::getInstance().pendingCount(), 0u);
}

TEST_F(HttpManagerTest, AnAnswerAfterTheManagerHasGoneIsDropped) {
    ScriptedHttpServer server(
        {ScriptedHttpServer::answer(200, "Date: Wed, 10 Dec 2014 08:42:25 GMT\r\n"), 200ms, false});
    ASSERT_TRUE(server.ok());
    TimeRequester requester(server.url());
    // The request is at the server when the requester leaves; the answer comes after.
    ASSERT_TRUE(pumpUntil([&] { return server.received() == 1; }));
    requester.forget();
    // The answer is held back 200 ms, so 300 ms of pumping gives it time to arrive. A shorter wait
    // could pass without showing anything.
    const auto until = std::chrono::steady_clock::now() + 300ms;
    pumpUntil([&] { return std::chrono::steady_clock::now() > until; });
    EXPECT_FALSE(logged("completed"));
    EXPECT_FALSE(logged("response code"));
    EXPECT_EQ(engine::HttpClient::getInstance().pendingCount(), 0u);
}

TEST_F(HttpManagerTest, NoTouchPassesWhileShown) {
    struct Beneath : engine::TargetedTouchDelegate {
        int began = 0;
        bool onTouchBegan(engine::Touch*) override {
            ++began;
            return true;
        }
    } beneath;
    engine::TouchDispatcher& touches = engine::Director::getInstance().getTouchDispatcher();
    // This delegate accepts and counts any touch it is offered at priority -129, so a count of 0
    // shows that the manager takes the touch ahead of it.
    touches.addTargetedDelegate(&beneath, -129, true);
    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
    engine::Director::getInstance().runWithScene(scene.get());
    engine::RefPtr<HttpManager> manager = HttpManager::create();
    scene->addChild(manager.get(), 2147483637, -1);

    touches.touchBegan(1, engine::Vec2(320, 480));
    touches.touchEnded(1, engine::Vec2(320, 480));
    EXPECT_EQ(beneath.began, 0);

    manager->removeFromParentAndCleanup(true);
    touches.touchBegan(2, engine::Vec2(320, 480));
    touches.touchEnded(2, engine::Vec2(320, 480));
    EXPECT_EQ(beneath.began, 1);
    // beneath lives on the stack, so the dispatcher must let go of it before the test returns and
    // TearDown resets the director.
    touches.removeDelegate(&beneath);
}

TEST(TimeServerSettingTest, EnvironmentBeatsTheStoreWhichBeatsTheDefault) {
    engine::SettingsStore& store = engine::SettingsStore::getInstance();
    ::unsetenv(TimeServerSetting::kEnvironmentVariable);
    // Both higher sources are cleared first, as either would hide the default, and again at the
    // end, because the environment and the shared store outlast this test.
    store.removeKey(TimeServerSetting::kSettingsKey);
    EXPECT_EQ(TimeServerSetting::resolve(), TimeServerSetting::kDefaultUrl);
    store.setStringForKey(TimeServerSetting::kSettingsKey, "http://127.0.0.1:1/store");
    EXPECT_EQ(TimeServerSetting::resolve(), "http://127.0.0.1:1/store");
    ::setenv(TimeServerSetting::kEnvironmentVariable, "http://127.0.0.1:1/env", 1);
    EXPECT_EQ(TimeServerSetting::resolve(), "http://127.0.0.1:1/env");
    ::unsetenv(TimeServerSetting::kEnvironmentVariable);
    store.removeKey(TimeServerSetting::kSettingsKey);
}
