/*
 * Feeds finger events straight into a TouchDispatcher and compares the calls its handlers receive
 * with an expected journal. Handlers in a test write to one shared list, so a comparison covers
 * who was called, in which order, and that nobody else was. Hooks on the recording handler run
 * inside the callbacks, which lets tests add, remove or destroy handlers, or start another touch,
 * in the middle of a dispatch. A began event searches for claimers; the later events of that
 * finger go to those that claimed it.
 */
#include "engine/touch/TouchDispatcher.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using engine::StandardTouchDelegate;
using engine::TargetedTouchDelegate;
using engine::Touch;
using engine::TouchDispatcher;
using engine::Vec2;

namespace {

using Journal = std::vector<std::string>;

// A targeted handler that writes every event it gets into a shared journal.
struct Recorder : TargetedTouchDelegate {
    // The journal is kept by reference, so it has to be declared before the recorder in a test.
    // Claiming is the default; pass false for a handler that only listens to the question.
    Recorder(std::string n, Journal& j, bool claim = true)
        : name(std::move(n)), journal(j), claims(claim) {}
    // `claims` is read after the hook has run, so a hook can decide for each touch by setting it,
    // as the two-finger test does.
    bool onTouchBegan(Touch* t) override {
        journal.push_back(name + ":began" + std::to_string(t->getID()));
        if (onBegan) onBegan(t);
        return claims;
    }
    void onTouchMoved(Touch* t) override {
        journal.push_back(name + ":moved" + std::to_string(t->getID()));
        if (onMoved) onMoved(t);
    }
    // The entry is written before the hook because the hook may destroy this recorder. Nothing may
    // use a member once the hook has returned.
    void onTouchEnded(Touch* t) override {
        journal.push_back(name + ":ended" + std::to_string(t->getID()));
        if (onEnded) onEnded(t);
    }
    void onTouchCancelled(Touch* t) override {
        journal.push_back(name + ":cancelled" + std::to_string(t->getID()));
    }
    std::string name;
    // Shared by the handlers of a test, which is what makes the order between different handlers
    // visible.
    Journal& journal;
    bool claims;
    std::function<void(Touch*)> onBegan, onMoved, onEnded;
};

// A standard handler gets touches in lists and claims nothing. Each touch in a list becomes its
// own entry, such as "all:began1", so the journal does not show how touches were grouped.
struct AllTouches : StandardTouchDelegate {
    explicit AllTouches(Journal& j) : journal(j) {}
    void onTouchesBegan(const std::vector<Touch*>& ts) override { note("began", ts); }
    void onTouchesMoved(const std::vector<Touch*>& ts) override { note("moved", ts); }
    void onTouchesEnded(const std::vector<Touch*>& ts) override { note("ended", ts); }
    void note(const char* what, const std::vector<Touch*>& ts) {
        for (Touch* t : ts)
            journal.push_back(std::string("all:") + what + std::to_string(t->getID()));
    }
    Journal& journal;
};

// Describes one Recorder and its registration: `claims` goes to the recorder, `priority` and
// `swallows` to addTargetedDelegate.
struct HandlerSpec {
    std::string name;
    std::int32_t priority;
    bool claims;
    bool swallows;
};

// One row of the table test: the handlers to register and the exact journal that a single touch
// must leave.
struct DispatchCase {
    std::string label;
    std::vector<HandlerSpec> handlers;  // in registration order
    Journal expected;                   // one touch: began, then ended
};

// The priorities the game uses, registered out of order so that only the dispatcher's
// ordering can produce the expected sequence.
std::vector<HandlerSpec> gamePriorities(const std::string& claimer, bool swallows,
                                        const std::string& second = "") {
    // In this base table nobody claims, yet most rows are set to swallow: swallowing without
    // claiming must not end the search. The priorities nearly span the 32-bit range, so an
    // ordering that subtracted one from another would overflow.
    std::vector<HandlerSpec> hs = {
        {"max", INT_MAX, false, true},         {"menuA", -129, false, true},
        {"picker", -999, false, true},         {"scroll", -128, false, false},
        {"blocker", -2147483647, false, true}, {"menuB", -129, false, true},
        {"tutorial", -1000, false, true},
    };
    for (auto& h : hs) {
        // The claimer's swallow setting comes from the caller, while `second` keeps the one from
        // its row. With "tutorial" not swallowing and "menuA" second, both claim, and menuA's own
        // swallow then ends the search before "scroll".
        if (h.name == claimer) {
            h.claims = true;
            h.swallows = swallows;
        }
        if (h.name == second) h.claims = true;
    }
    return hs;
}

TEST(TouchDispatcherTest, AsksInAscendingPriorityLaterFirstAndStopsAtASwallow) {
    const std::vector<DispatchCase> cases = {
        {"nobody claims: every handler asked, then the standard handler",
         gamePriorities("", true),
         {"blocker:began1", "tutorial:began1", "picker:began1", "menuB:began1", "menuA:began1",
          "scroll:began1", "max:began1", "all:began1", "all:ended1"}},
        {"a swallowing claim ends the search and hides the touch from standard handlers",
         gamePriorities("picker", true),
         {"blocker:began1", "tutorial:began1", "picker:began1", "picker:ended1"}},
        {"of two at -129 the later registered is asked first",
         gamePriorities("menuB", true),
         {"blocker:began1", "tutorial:began1", "picker:began1", "menuB:began1", "menuB:ended1"}},
        {"a claim without swallowing lets the later handlers claim too",
         gamePriorities("tutorial", false, "menuA"),
         {"blocker:began1", "tutorial:began1", "picker:began1", "menuB:began1", "menuA:began1",
          "tutorial:ended1", "menuA:ended1"}},
        {"the lowest priority claims last of all",
         gamePriorities("max", true),
         {"blocker:began1", "tutorial:began1", "picker:began1", "menuB:began1", "menuA:began1",
          "scroll:began1", "max:began1", "max:ended1"}},
        {"the topmost blocker swallows everything",
         gamePriorities("blocker", true),
         {"blocker:began1", "blocker:ended1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Journal journal;
        TouchDispatcher dispatcher;
        // The dispatcher is given plain pointers, so each recorder lives on the heap, where it
        // stays put when the vector grows.
        std::vector<std::unique_ptr<Recorder>> handlers;
        for (const auto& spec : c.handlers) {
            handlers.push_back(std::make_unique<Recorder>(spec.name, journal, spec.claims));
            dispatcher.addTargetedDelegate(handlers.back().get(), spec.priority, spec.swallows);
        }
        AllTouches all(journal);
        // Priority 0 is below the INT_MAX of "max", yet the first case expects this handler after
        // it: standard handlers come after the targeted ones whatever their number.
        dispatcher.addStandardDelegate(&all, 0);
        dispatcher.touchBegan(1, {10, 10});
        dispatcher.touchEnded(1, {12, 10});
        EXPECT_EQ(journal, c.expected);
    }
}

// Touch 1 at x = 10 is claimed and swallowed by `left`, so `right` is never asked. Touch 2 at x =
// 150 is declined by `left` and claimed by `right`. From then on each finger's events reach its
// own claimer alone, although both fingers are down together.
TEST(TouchDispatcherTest, ClaimedTouchFollowsItsOwnerPerFinger) {
    Journal journal;
    TouchDispatcher dispatcher;
    Recorder left("left", journal), right("right", journal);
    left.onBegan = [&](Touch* t) { left.claims = t->getLocation().x < 100; };
    right.onBegan = [&](Touch* t) { right.claims = t->getLocation().x >= 100; };
    dispatcher.addTargetedDelegate(&left, 0, true);
    dispatcher.addTargetedDelegate(&right, 1, true);

    // Holds the dispatcher's own touch object, so it is read while finger 2 is still down.
    Touch* seen = nullptr;
    right.onMoved = [&](Touch* t) { seen = t; };
    dispatcher.touchBegan(1, {10, 0});
    dispatcher.touchBegan(2, {150, 0});
    dispatcher.touchMoved(2, {160, 5});
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->getLocation(), Vec2(160, 5));
    // Only one move has happened, so the previous location is still where the finger went down. A
    // further move would change it but not the start location.
    EXPECT_EQ(seen->getPreviousLocation(), Vec2(150, 0));
    EXPECT_EQ(seen->getStartLocation(), Vec2(150, 0));
    dispatcher.touchCancelled(1, {10, 0});
    dispatcher.touchEnded(2, {160, 5});
    dispatcher.touchMoved(2, {170, 5});  // already ended: nobody hears of it
    EXPECT_EQ(journal, (Journal{"left:began1", "left:began2", "right:began2", "right:moved2",
                                "left:cancelled1", "right:ended2"}));
}

TEST(TouchDispatcherTest, HandlersAddedDuringDispatchWaitForTheNextTouch) {
    Journal journal;
    TouchDispatcher dispatcher;
    Recorder first("first", journal, false), late("late", journal, false);
    // At -5 `late` sorts ahead of `first`, which is already being asked. It must not be called for
    // touch 1, neither now nor at its end.
    first.onBegan = [&](Touch*) { dispatcher.addTargetedDelegate(&late, -5, true); };
    dispatcher.addTargetedDelegate(&first, 0, true);
    dispatcher.touchBegan(1, {});
    dispatcher.touchEnded(1, {});
    // Without this, touch 2 would register `late` a second time.
    first.onBegan = nullptr;
    dispatcher.touchBegan(2, {});
    EXPECT_EQ(journal, (Journal{"first:began1", "late:began2", "first:began2"}));
}

// Touch 1 is claimed by `b` alone. Touch 2 is claimed by both `a` and `b`, and its move reaches
// `a` first, whose hook removes `b` before its turn. Touch 1 then has no claimer left, so its move
// and end leave no entry.
TEST(TouchDispatcherTest, HandlersRemovedDuringDispatchHearNothingMore) {
    Journal journal;
    TouchDispatcher dispatcher;
    Recorder a("a", journal, false), b("b", journal, true), c("c", journal, false);
    dispatcher.addTargetedDelegate(&a, 0, false);
    dispatcher.addTargetedDelegate(&b, 1, false);
    dispatcher.addTargetedDelegate(&c, 2, false);

    // b removes c before c is asked.
    b.onBegan = [&](Touch*) { dispatcher.removeDelegate(&c); };
    dispatcher.touchBegan(1, {});
    EXPECT_FALSE(dispatcher.isRegistered(&c));
    // a removes b, which claimed the touch: b gets no move and no end.
    a.onMoved = [&](Touch*) { dispatcher.removeDelegate(&b); };
    // Set only now, so that `a` owns touch 2 but not touch 1.
    a.claims = true;
    dispatcher.touchBegan(2, {});  // a claims 2
    dispatcher.touchMoved(2, {});
    dispatcher.touchMoved(1, {});
    dispatcher.touchEnded(1, {});
    EXPECT_EQ(journal, (Journal{"a:began1", "b:began1", "a:began2", "b:began2", "a:moved2"}));
}

TEST(TouchDispatcherTest, HandlerMayRemoveAndDestroyItselfWhileHandlingATouch) {
    Journal journal;
    TouchDispatcher dispatcher;
    auto self = std::make_unique<Recorder>("self", journal);
    Recorder after("after", journal, true);
    self->onEnded = [&](Touch*) {
        // Deregistering comes before destroying, since the dispatcher knows the handler only by
        // its address.
        dispatcher.removeDelegate(self.get());
        self.reset();
    };
    dispatcher.addTargetedDelegate(&after, 5, true);
    // Registered second but with the lower priority, so it is called first. Not swallowing lets
    // `after` claim the same touch, which shows that the walk goes on after the current handler is
    // gone.
    dispatcher.addTargetedDelegate(self.get(), 0, false);
    dispatcher.touchBegan(1, {});
    dispatcher.touchEnded(1, {});
    EXPECT_EQ(self, nullptr);
    EXPECT_EQ(journal, (Journal{"self:began1", "after:began1", "self:ended1", "after:ended1"}));
}

TEST(TouchDispatcherTest, ATouchBegunInsideADispatchRunsWholeAndTheOuterOneGoesOn) {
    // The inner dispatch removes a handler the outer one has not asked yet, and adds one;
    // the outer walk skips the removed one, does not ask the added one and ends normally.
    Journal journal;
    TouchDispatcher dispatcher;
    Recorder a("a", journal, false), b("b", journal, false), c("c", journal, false),
        d("d", journal, true), late("late", journal, false);
    a.onBegan = [&](Touch* t) {
        // The test on the id keeps the nested touch from starting another one, which would recurse
        // without end.
        if (t->getID() == 1) dispatcher.touchBegan(2, {});
    };
    // Acts during the inner touch only. `late` gets priority 1, between `a` and `b`, just where
    // the outer walk stands at that moment, so a walk over the live list could pick it up by
    // mistake.
    b.onBegan = [&](Touch* t) {
        if (t->getID() != 2) return;
        dispatcher.removeDelegate(&c);
        dispatcher.addTargetedDelegate(&late, 1, false);
    };
    dispatcher.addTargetedDelegate(&a, 0, false);
    dispatcher.addTargetedDelegate(&b, 2, false);
    dispatcher.addTargetedDelegate(&c, 3, false);
    dispatcher.addTargetedDelegate(&d, 4, true);
    dispatcher.touchBegan(1, {});
    // The inner touch ends first, but each end needs only its own claim: `d` took both touches and
    // hears both ends.
    dispatcher.touchEnded(2, {});
    dispatcher.touchEnded(1, {});
    EXPECT_EQ(journal, (Journal{"a:began1", "a:began2", "b:began2", "d:began2", "b:began1",
                                "d:began1", "d:ended2", "d:ended1"}));
}

TEST(TouchDispatcherTest, EveryTouchStartsAfreshAndOneAHandlerKeepsIsLeftAlone) {
    // Touches are reused once nothing holds them; what a handler sees must not tell.
    struct Seen {
        // Values are copied out at the began event, because the touch object itself changes with
        // later events and may serve another finger afterwards.
        int id;
        Vec2 location, previous, start;
    };
    Journal journal;
    TouchDispatcher dispatcher;
    Recorder finger("finger", journal);
    std::vector<Seen> began;
    // A counted reference, unlike the plain pointer handed to the hook. It keeps touch 3 in use
    // after its end, so touch 4 must get a different object.
    engine::RefPtr<Touch> kept;
    finger.onBegan = [&](Touch* t) {
        began.push_back(
            {t->getID(), t->getLocation(), t->getPreviousLocation(), t->getStartLocation()});
    };
    finger.onEnded = [&](Touch* t) {
        if (t->getID() == 3) kept = t;
    };
    dispatcher.addTargetedDelegate(&finger, 0, true);

    dispatcher.touchBegan(1, {10, 10});
    dispatcher.touchMoved(1, {20, 30});
    dispatcher.touchEnded(1, {25, 35});
    dispatcher.touchBegan(2, {5, 6});
    dispatcher.touchMoved(2, {7, 8});
    dispatcher.touchBegan(2, {40, 41});  // the finger still down: cancelled, then anew
    dispatcher.touchEnded(2, {40, 41});
    dispatcher.touchBegan(3, {1, 2});
    dispatcher.touchMoved(3, {3, 4});
    dispatcher.touchEnded(3, {3, 4});
    dispatcher.touchBegan(4, {9, 9});
    dispatcher.touchEnded(4, {9, 9});

    // Five began events for four ids, since finger 2 goes down twice. The second time it must
    // start at (40, 41), with nothing left of (5, 6) or (7, 8).
    const std::vector<Vec2> starts = {{10, 10}, {5, 6}, {40, 41}, {1, 2}, {9, 9}};
    const std::vector<int> ids = {1, 2, 2, 3, 4};
    // Must stop the test on failure, because the loop indexes both tables by the number of
    // recorded events.
    ASSERT_EQ(began.size(), starts.size());
    for (std::size_t i = 0; i < began.size(); ++i) {
        SCOPED_TRACE("touch " + std::to_string(i));
        EXPECT_EQ(began[i].id, ids[i]);
        EXPECT_EQ(began[i].location, starts[i]);
        // A fresh touch has no earlier position, so previous equals start. A value left over from
        // the last use, such as (25, 35) of touch 1, would show up here.
        EXPECT_EQ(began[i].previous, starts[i]);
        EXPECT_EQ(began[i].start, starts[i]);
    }
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->getID(), 3);
    // Touch 4 has come and gone at (9, 9) by now, and the kept touch still has its own last
    // position.
    EXPECT_EQ(kept->getLocation(), Vec2(3, 4));
    EXPECT_EQ(kept->getStartLocation(), Vec2(1, 2));
}

TEST(TouchDispatcherTest, PriorityChangeAndDisabledDispatch) {
    Journal journal;
    TouchDispatcher dispatcher;
    Recorder a("a", journal, false), b("b", journal, false);
    dispatcher.addTargetedDelegate(&a, 0, true);
    dispatcher.addTargetedDelegate(&b, 10, true);
    // Moves `b` from behind `a` to ahead of it, so the journal must begin with "b:began1".
    dispatcher.setPriority(&b, -10);
    dispatcher.touchBegan(1, {});
    dispatcher.touchEnded(1, {});
    dispatcher.setDispatchEvents(false);
    // Swallowed by the switch: no handler hears of touch 2, and it is not delivered later when
    // dispatching is turned on again.
    dispatcher.touchBegan(2, {});
    // Removing works while dispatching is off, so touch 3 reaches only `a`.
    dispatcher.removeDelegate(&b);
    dispatcher.removeDelegate(&b);  // a second removal is harmless
    dispatcher.setDispatchEvents(true);
    dispatcher.touchBegan(3, {});
    EXPECT_EQ(journal, (Journal{"b:began1", "a:began1", "a:began3"}));
}

}  // namespace
