/*
 * Checks who gets a posted notification, in what order, and what happens when callbacks change the
 * observer list during the post. An observer is identified by an address plus an event name, so
 * the tests use addresses of local ints as identities and record each delivery in a shared list.
 */
#include "engine/base/NotificationCenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::NotificationCenter;

namespace {

class NotificationCenterTest : public ::testing::Test {
protected:
    // The callbacks hold references to locals of the test body, which are gone by now.
    void TearDown() override { nc.clear(); }
    NotificationCenter nc;
    std::vector<std::string> calls;
};

TEST_F(NotificationCenterTest, PostsToObserversOfTheNameInOrderWithTheObject) {
    int a = 0, b = 0;
    engine::Ref payload;
    engine::Ref* seen = nullptr;
    nc.addObserver(&a, "event_come_to_foreground", [&](engine::Ref* o) {
        calls.push_back("a");
        seen = o;
    });
    nc.addObserver(&b, "event_come_to_foreground", [&](engine::Ref*) { calls.push_back("b"); });
    nc.addObserver(&b, "other", [&](engine::Ref*) { calls.push_back("other"); });
    // The same observer and name are already registered, so this second callback is ignored and
    // "b2" never shows up.
    nc.addObserver(&b, "event_come_to_foreground", [&](engine::Ref*) { calls.push_back("b2"); });
    nc.postNotification("event_come_to_foreground", &payload);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(seen, &payload);

    calls.clear();
    // Removes a single name for one observer, whereas removeAllObservers below drops b from both
    // names; only the post between them reaches b.
    nc.removeObserver(&a, "event_come_to_foreground");
    nc.postNotification("event_come_to_foreground");
    nc.removeAllObservers(&b);
    nc.postNotification("event_come_to_foreground");
    nc.postNotification("other");
    EXPECT_EQ(calls, (std::vector<std::string>{"b"}));
}

TEST_F(NotificationCenterTest, ObserversMayChangeTheListWhilePosting) {
    int self = 0, victim = 0, late = 0;
    // The first observer removes itself, removes a later one, and adds a new one.
    nc.addObserver(&self, "e", [&](engine::Ref*) {
        calls.push_back("self");
        nc.removeObserver(&self, "e");
        // The victim was registered when the post began but has not been reached, so it must be
        // skipped.
        nc.removeAllObservers(&victim);
        nc.addObserver(&late, "e", [&](engine::Ref*) { calls.push_back("late"); });
        // Enough additions to force the list to reallocate under the running post.
        for (int i = 0; i < 64; ++i) nc.addObserver(&late, "unused", [](engine::Ref*) {});
    });
    nc.addObserver(&victim, "e", [&](engine::Ref*) { calls.push_back("victim"); });
    nc.postNotification("e");
    EXPECT_EQ(calls, (std::vector<std::string>{"self"}));  // the new one waits for the next post

    calls.clear();
    nc.postNotification("e");
    EXPECT_EQ(calls, (std::vector<std::string>{"late"}));
}

// A nested post finishes before the outer callback goes on, so "inner" is recorded before clear
// runs. The clear then keeps "outer2" from being reached, and the two later posts find nobody.
TEST_F(NotificationCenterTest, NestedPostsAndClearDuringPost) {
    int o = 0;
    nc.addObserver(&o, "outer", [&](engine::Ref*) {
        calls.push_back("outer");
        nc.postNotification("inner");
        nc.clear();
    });
    nc.addObserver(&o, "inner", [&](engine::Ref*) { calls.push_back("inner"); });
    nc.addObserver(&o, "outer", [&](engine::Ref*) { calls.push_back("outer2"); });
    nc.postNotification("outer");
    nc.postNotification("outer");
    nc.postNotification("inner");
    EXPECT_EQ(calls, (std::vector<std::string>{"outer", "inner"}));
}

}  // namespace
