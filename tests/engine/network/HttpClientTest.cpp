/*
 * Runs the HTTP client against a loopback server and checks when, on which thread and whether
 * callbacks run. A request is sent with an owner and a callback, and its answer is delivered
 * during a later Director step, so the tests must keep stepping to see it. Destroying the owner,
 * cancelling the id or shutting the client down suppresses the callback. Client and Director are
 * shared by the whole process, so the fixture resets them around each test.
 */
#include "engine/network/HttpClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "engine/scene/Director.h"
#include "tests/engine/network/LoopbackHttpServer.h"

using namespace engine;
using namespace std::chrono_literals;

namespace {

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::reset();
        // A fatal failure in SetUp makes the test body be skipped, so no test runs without a
        // server.
        ASSERT_TRUE(server.ok());
    }
    void TearDown() override {
        // The client goes first, so no request is still in flight when the server stops.
        HttpClient::getInstance().shutdown();
        server.stop();
        Director::reset();
    }

    // Steps the game like the main loop until `done` holds or the wall-clock limit passes.
    bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            // Checked only after done() has failed, so a condition that already holds succeeds
            // even past the limit.
            if (std::chrono::steady_clock::now() > deadline) return false;
            // Each step advances game time by 1/60 s but takes little more than the 2 ms sleep, so
            // game time outruns the clock. The limit is therefore measured in real time.
            Director::getInstance().step(1.0f / 60);
            std::this_thread::sleep_for(2ms);
        }
        return true;
    }
    void pumpFor(std::chrono::milliseconds span) {
        // The condition never holds, so this steps for the whole span; the false result is
        // expected and ignored.
        pumpUntil([] { return false; }, span);
    }

    HttpRequest request(const std::string& path, float timeout = 5.0f) {
        HttpRequest r;
        r.url = server.url(path);
        // Derived from the path, so "/hello" is tagged "tag/hello" and an answer can be matched to
        // its request.
        r.tag = "tag" + path;
        r.timeoutSeconds = timeout;
        return r;
    }

    LoopbackHttpServer server;
    HttpClient& client = HttpClient::getInstance();
};

// What one callback saw.
struct Answer {
    // Empty until the first callback, so tests wait for calls to rise before reading it.
    std::optional<HttpResponse> response;
    std::thread::id thread;
    int calls = 0;
    HttpClient::Callback callback() {
        // Captures this, so the Answer must stay in place for as long as the request can still be
        // delivered.
        return [this](HttpClient&, const HttpResponse& r) {
            // Copied, because the reference is only relied on during the callback while the tests
            // look at the response later.
            response = r;
            thread = std::this_thread::get_id();
            ++calls;
        };
    }
};

TEST_F(HttpClientTest, AnswerArrivesOnTheMainThreadOnALaterStep) {
    HttpRequestOwner owner;
    Answer answer;
    HttpRequest r = request("/hello");
    r.headers = {"X-Pavix-Test: 1"};
    ASSERT_NE(client.send(r, owner, answer.callback()), 0u);
    EXPECT_EQ(answer.calls, 0);  // never from inside send
    ASSERT_TRUE(pumpUntil([&] { return answer.calls > 0; }));

    EXPECT_EQ(answer.calls, 1);
    EXPECT_EQ(answer.thread, std::this_thread::get_id());
    const HttpResponse& resp = *answer.response;
    EXPECT_TRUE(resp.succeeded);
    EXPECT_EQ(resp.statusCode, 200);
    EXPECT_EQ(resp.tag, "tag/hello");
    EXPECT_EQ(resp.body, "hello body");
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    // The raw header text keeps its status line and CRLF endings.
    EXPECT_EQ(resp.headers.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << resp.headers;
    EXPECT_NE(resp.headers.find("Date: Wed, 10 Dec 2014 08:42:25 GMT\r\n"), std::string::npos);
    EXPECT_NE(resp.headers.find("X-Test: yes\r\n"), std::string::npos);
    EXPECT_TRUE(resp.errorText.empty());
    auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].find("X-Pavix-Test: 1\r\n"), std::string::npos);
    EXPECT_EQ(client.pendingCount(), 0u);
}

// An HTTP error is still a full answer: status and body arrive, but succeeded is false and an
// error text is set. A timeout, by contrast, reports status 0.
TEST_F(HttpClientTest, ServerErrorArrivesWithItsStatusAndBody) {
    HttpRequestOwner owner;
    Answer answer;
    client.send(request("/fail"), owner, answer.callback());
    ASSERT_TRUE(pumpUntil([&] { return answer.calls > 0; }));
    EXPECT_EQ(answer.response->statusCode, 500);
    EXPECT_FALSE(answer.response->succeeded);
    EXPECT_EQ(answer.response->body, "broken");
    EXPECT_FALSE(answer.response->errorText.empty());
    EXPECT_EQ(answer.thread, std::this_thread::get_id());
}

TEST_F(HttpClientTest, StalledServerTimesOut) {
    HttpRequestOwner owner;
    Answer answer;
    auto sent = std::chrono::steady_clock::now();
    client.send(request("/stall", 0.3f), owner, answer.callback());
    ASSERT_TRUE(pumpUntil([&] { return answer.calls > 0; }));
    // Guards against a request that fails early for some other reason than its 0.3 s timeout.
    EXPECT_GE(std::chrono::steady_clock::now() - sent, 300ms);
    EXPECT_FALSE(answer.response->succeeded);
    EXPECT_EQ(answer.response->statusCode, 0);
    EXPECT_NE(answer.response->errorText.find("timed out"), std::string::npos)
        << answer.response->errorText;
}

TEST_F(HttpClientTest, CancelledOrOrphanedRequestsNeverCallBack) {
    Answer orphaned, cancelled, finishedUnseen, kept;
    auto owner = std::make_unique<HttpRequestOwner>();
    HttpRequestOwner keeper;
    // Owner gone while the request is in flight.
    client.send(request("/stall", 5.0f), *owner, orphaned.callback());
    // Cancelled by id; the other request of the same owner still arrives.
    std::uint64_t id = client.send(request("/hello"), keeper, cancelled.callback());
    // Doubles as the signal that the client is still delivering after the cancel and the loss of
    // the other owner.
    client.send(request("/fail"), keeper, kept.callback());
    client.cancel(id);
    owner.reset();
    ASSERT_TRUE(pumpUntil([&] { return kept.calls > 0; }));

    // Answer already fetched by the worker, owner gone before the step that would deliver.
    auto late = std::make_unique<HttpRequestOwner>();
    int before = server.answered();
    client.send(request("/hello"), *late, finishedUnseen.callback());
    auto deadline = std::chrono::steady_clock::now() + 5s;
    // Waits without stepping the Director, so the answer cannot be delivered before its owner is
    // destroyed.
    while (server.answered() == before && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(2ms);
    // The server counts its answer before the client has necessarily finished reading it; this
    // gives the worker time to do so.
    std::this_thread::sleep_for(50ms);
    late.reset();
    // Steps long enough for a wrongly kept answer to show up before the counts are checked.
    pumpFor(300ms);

    EXPECT_EQ(orphaned.calls, 0);
    EXPECT_EQ(cancelled.calls, 0);
    EXPECT_EQ(finishedUnseen.calls, 0);
    EXPECT_EQ(kept.calls, 1);
    EXPECT_EQ(client.pendingCount(), 0u);
}

TEST_F(HttpClientTest, ShutdownDropsWhatIsInFlightAndTheNextRequestRestarts) {
    HttpRequestOwner owner;
    Answer dropped, fresh;
    client.send(request("/stall", 30.0f), owner, dropped.callback());
    // Lets the request get under way, so that shutdown meets a transfer in flight.
    pumpFor(50ms);
    auto before = std::chrono::steady_clock::now();
    client.shutdown();  // does not wait for the stalled server
    // Far below the request's 30 s timeout, so passing means shutdown broke off the transfer
    // instead of waiting for it.
    EXPECT_LT(std::chrono::steady_clock::now() - before, 2s);
    EXPECT_FALSE(client.isRunning());
    EXPECT_EQ(client.pendingCount(), 0u);

    client.send(request("/hello"), owner, fresh.callback());
    EXPECT_TRUE(client.isRunning());
    ASSERT_TRUE(pumpUntil([&] { return fresh.calls > 0; }));
    EXPECT_EQ(fresh.response->statusCode, 200);
    // More steps after the restart, to show that the dropped request does not come back with the
    // new one.
    pumpFor(50ms);
    EXPECT_EQ(dropped.calls, 0);
}

// Two kinds of failure: an empty URL is refused at once with id 0 and no callback, while a file
// URL is accepted, gets an id and fails later through its callback, with none of the file's
// content in the body.
TEST_F(HttpClientTest, RefusedRequestsAndForeignSchemesFailSafely) {
    HttpRequestOwner owner;
    Answer none, file;
    HttpRequest empty;
    EXPECT_EQ(client.send(empty, owner, none.callback()), 0u);
    HttpRequest local;
    local.url = "file:///etc/hostname";
    ASSERT_NE(client.send(local, owner, file.callback()), 0u);
    ASSERT_TRUE(pumpUntil([&] { return file.calls > 0; }));
    EXPECT_FALSE(file.response->succeeded);
    EXPECT_TRUE(file.response->body.empty());
    EXPECT_EQ(none.calls, 0);
}

// A callback that drops its own owner (as a screen removing its waiting overlay does)
// and shuts the client down must not disturb the delivery loop.
TEST_F(HttpClientTest, CallbackMayDestroyItsOwnerAndShutDown) {
    auto owner = std::make_unique<HttpRequestOwner>();
    Answer other;
    int calls = 0;
    client.send(request("/hello"), *owner, [&](HttpClient& c, const HttpResponse&) {
        ++calls;
        // Destroys the owner of the very request being delivered, and the next line shuts down the
        // client that is running this callback.
        owner.reset();
        c.shutdown();
    });
    HttpRequestOwner second;
    client.send(request("/hello"), second, other.callback());
    ASSERT_TRUE(pumpUntil([&] { return calls > 0; }));
    // Keeps stepping after the shutdown to catch a second delivery or a client that starts itself
    // again.
    pumpFor(100ms);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(owner, nullptr);
    // The shutdown dropped the other request unless its answer was delivered first.
    EXPECT_FALSE(client.isRunning());
    EXPECT_EQ(client.pendingCount(), 0u);
    // Either outcome is allowed, since the two answers may arrive in either order; only a repeated
    // delivery is wrong.
    EXPECT_LE(other.calls, 1);
}

}  // namespace
