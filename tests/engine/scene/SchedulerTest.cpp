/*
 * Feeds Scheduler hand-picked time steps and checks which callbacks run, in what order and with
 * what dt. The registered lambdas capture the test's locals by reference, and the assertions read
 * those locals after update. Targets serve only as addresses that identify an owner, so their
 * values are not read. The last two tests apply fixed-seed random operations to both the scheduler
 * and a model built from standard containers, run one frame, and compare the two each round.
 */
#include "engine/scene/Scheduler.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

using engine::Scheduler;

namespace {

int g_a, g_b, g_c;  // distinct addresses used as targets

TEST(SchedulerTest, UpdatesRunByPriorityTiesInRegistrationOrderBeforeIntervals) {
    Scheduler s;
    std::vector<std::string> order;
    // After the key come interval, repeat, delay and the paused flag. Interval 0 fires on each
    // frame and repeat -1 has no end. This is registered first but expected last, because updates
    // run before keyed callbacks.
    s.schedule([&](float) { order.push_back("interval"); }, &g_a, "k", 0, -1, 0, false);
    s.scheduleUpdate(&g_a, 5, false, [&](float) { order.push_back("a5"); });
    s.scheduleUpdate(&g_b, -3, false, [&](float) { order.push_back("b-3"); });
    s.scheduleUpdate(&g_c, 5, false, [&](float) { order.push_back("c5"); });
    // g_a already has an update, so a5 keeps both its callback and its place at priority 5.
    s.scheduleUpdate(&g_a, -100, false, [&](float) { order.push_back("again"); });  // ignored
    s.update(0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"b-3", "a5", "c5", "interval"}));
}

struct IntervalCase {
    const char* label;
    float interval;
    // Counts the calls after the first: 2 gives three calls, 0 gives one, and -1 has no end.
    int repeat;
    // Replaces the first interval rather than adding to it: delay 1.0 with interval 0.5 fires
    // first at 1.0, not 1.5. With delay 0 the first call waits one interval.
    float delay;
    float dt;
    int steps;
    std::vector<float> expectedTimes;  // game time at each call
};

TEST(SchedulerTest, IntervalsHonourDelayRepeatAndLongFrames) {
    // Rows with a finite repeat run well past their last call, so a surplus call shows up in the
    // count: the delayed row ends at 2.0 but is stepped to 5.0.
    const std::vector<IntervalCase> cases = {
        {"every frame", 0, -1, 0, 0.25f, 3, {0.25f, 0.5f, 0.75f}},
        {"interval, for ever", 0.5f, -1, 0, 0.25f, 6, {0.5f, 1.0f, 1.5f}},
        {"delay, then two repeats", 0.5f, 2, 1.0f, 0.25f, 20, {1.0f, 1.5f, 2.0f}},
        {"once after a delay", 0, 0, 0.75f, 0.25f, 10, {0.75f}},
        {"a long frame fires once and drops the extra intervals",
         0.1f,
         -1,
         0,
         0.35f,
         2,
         {0.35f, 0.7f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Scheduler s;
        float now = 0;
        std::vector<float> times;
        s.schedule([&](float) { times.push_back(now); }, &g_a, "t", c.interval, c.repeat, c.delay,
                   false);
        for (int i = 0; i < c.steps; ++i) {
            // The clock moves before update, so a callback records the time at the end of its
            // frame.
            now += c.dt;
            s.update(c.dt);
        }
        // Stops here on a mismatch, since the loop below indexes both vectors by the size of one.
        ASSERT_EQ(times.size(), c.expectedTimes.size());
        for (std::size_t i = 0; i < times.size(); ++i)
            EXPECT_NEAR(times[i], c.expectedTimes[i], 1e-4f);
    }
}

TEST(SchedulerTest, LongFrameKeepsTheRemainderTowardsTheNextCall) {
    Scheduler s;
    int calls = 0;
    s.schedule([&](float) { ++calls; }, &g_a, "t", 1.0f, -1, 0, false);
    s.update(2.5f);  // one call; 0.5 s carried over
    EXPECT_EQ(calls, 1);
    // 0.5 + 0.49 = 0.99 falls short of the interval, and the next 0.02 reaches 1.01. Without the
    // carried 0.5 the sum would be 0.51 and the second call would not come.
    s.update(0.49f);
    EXPECT_EQ(calls, 1);
    s.update(0.02f);
    EXPECT_EQ(calls, 2);
}

TEST(SchedulerTest, PausedTargetKeepsItsProgressAndOthersRunOn) {
    Scheduler s;
    int a = 0, b = 0;
    float lastDt = 0;
    s.schedule(
        [&](float dt) {
            ++a;
            lastDt = dt;
        },
        &g_a, "t", 1.0f, -1, 0, false);
    s.scheduleUpdate(&g_b, 0, false, [&](float) { ++b; });
    s.update(0.6f);
    s.pauseTarget(&g_a);
    EXPECT_TRUE(s.isTargetPaused(&g_a));
    // Five seconds pass for g_b only, giving it 1 + 5 = 6 calls. The timer of g_a stays at 0.6, so
    // 0.4 more after resuming completes its interval.
    for (int i = 0; i < 5; ++i) s.update(1.0f);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 6);
    s.resumeTarget(&g_a);
    s.update(0.4f);
    EXPECT_EQ(a, 1);
    EXPECT_NEAR(lastDt, 1.0f, 1e-5f);  // the time since scheduling, without the pause
}

TEST(SchedulerTest, SchedulingPausedHoldsTheTargetUntilResumed) {
    Scheduler s;
    int calls = 0;
    s.scheduleUpdate(&g_a, 0, true, [&](float) { ++calls; });
    s.update(0.1f);
    EXPECT_EQ(calls, 0);
    s.resumeTarget(&g_a);
    s.update(0.1f);
    EXPECT_EQ(calls, 1);
    // Forgetting a target also forgets its pause: a new object at the address starts fresh.
    s.pauseTarget(&g_a);
    s.unscheduleAllForTarget(&g_a);
    EXPECT_FALSE(s.isTargetPaused(&g_a));
}

TEST(SchedulerTest, TimeScaleMultipliesEveryDt) {
    Scheduler s;
    float seenUpdate = 0, seenTimer = 0;
    s.scheduleUpdate(&g_a, 0, false, [&](float dt) { seenUpdate = dt; });
    s.schedule([&](float dt) { seenTimer = dt; }, &g_b, "t", 0.5f, -1, 0, false);
    // The scaled step is 0.25 * 2 = 0.5, just enough for the timer's interval. Unscaled, the timer
    // would not fire and seenTimer would stay 0.
    s.setTimeScale(2.0f);
    s.update(0.25f);
    EXPECT_FLOAT_EQ(seenUpdate, 0.5f);
    EXPECT_FLOAT_EQ(seenTimer, 0.5f);
}

TEST(SchedulerTest, CallbacksMayChangeTheScheduleWhileItRuns) {
    Scheduler s;
    std::vector<std::string> log;
    s.scheduleUpdate(&g_a, 0, false, [&](float) {
        log.push_back("a");
        s.unscheduleUpdate(&g_b);  // b comes later this frame: it must not run
        s.unscheduleUpdate(&g_a);  // and a itself
        // Priority -10 sorts ahead of the running callback, but an entry added during the walk
        // first runs on the next frame.
        s.scheduleUpdate(&g_c, -10, false, [&](float) { log.push_back("c"); });
    });
    s.scheduleUpdate(&g_b, 1, false, [&](float) { log.push_back("b"); });
    s.schedule(
        [&](float) {
            log.push_back("t");
            // The closure still uses its captures after removing itself, so the scheduler has to
            // keep the callable alive until it returns.
            s.unschedule("t", &g_a);
            s.schedule([&](float) { log.push_back("t2"); }, &g_a, "t", 0, 0, 0, false);
        },
        &g_a, "t", 0, -1, 0, false);
    s.update(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "t"}));
    // The key now belongs to the replacement, which waits for the next frame. Its repeat of 0
    // allows one call, so frame two logs c and t2, and frame three only c.
    EXPECT_TRUE(s.isScheduled("t", &g_a));
    s.update(0.1f);
    s.update(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "t", "c", "t2", "c"}));
    EXPECT_FALSE(s.isScheduled("t", &g_a));
}

TEST(SchedulerTest, UnscheduleAllKeepsSystemUpdates) {
    Scheduler s;
    int system = 0, user = 0;
    s.scheduleUpdate(&g_a, Scheduler::kPrioritySystem, false, [&](float) { ++system; });
    s.scheduleUpdate(&g_b, 0, false, [&](float) { ++user; });
    s.schedule([&](float) { ++user; }, &g_c, "t", 0, -1, 0, false);
    // Both user callbacks, one an update and one a timer, must go; otherwise the next frame would
    // raise user to 2.
    s.unscheduleAll();
    s.update(0.1f);
    EXPECT_EQ(system, 1);
    EXPECT_EQ(user, 0);
}

// Pauses, resumes, paused schedules and unscheduling at random over many targets: the
// paused state answers as a plain set does, and only unpaused targets are called.
TEST(SchedulerTest, PausedTargetsFollowEveryPauseResumeAndUnschedule) {
    Scheduler s;
    int targets[40];
    std::vector<int> calls(40, 0), expectedCalls(40, 0);
    std::set<const void*> paused, scheduled;
    std::mt19937 random(11);
    for (int round = 0; round < 2000; ++round) {
        const int i = static_cast<int>(random() % 40);
        const void* target = &targets[i];
        switch (random() % 4) {
            case 0:
                // A target can be paused with nothing scheduled on it, so the model does not
                // consult scheduled here.
                s.pauseTarget(target);
                paused.insert(target);
                break;
            case 1:
                s.resumeTarget(target);
                paused.erase(target);
                break;
            case 2: {
                // The flag counts only when the target has no update yet. Passing false does not
                // lift an existing pause, so the model erases nothing in this case.
                const bool heldBack = random() % 2 == 0;
                s.scheduleUpdate(target, i % 3, heldBack, [&calls, i](float) { ++calls[i]; });
                // A second schedule of the same target changes nothing, its pause included.
                if (heldBack && !scheduled.count(target)) paused.insert(target);
                scheduled.insert(target);
                break;
            }
            default:
                s.unscheduleAllForTarget(target);
                paused.erase(target);
                scheduled.erase(target);
                break;
        }
        s.update(0.1f);
        for (int t = 0; t < 40; ++t) {
            if (scheduled.count(&targets[t]) && !paused.count(&targets[t])) ++expectedCalls[t];
            ASSERT_EQ(s.isTargetPaused(&targets[t]), paused.count(&targets[t]) == 1)
                << "round " << round << " target " << t;
        }
        // Counts accumulate over all rounds, so a single missed or extra call fails in the round
        // where it happens.
        ASSERT_EQ(calls, expectedCalls) << "round " << round;
    }
    s.unscheduleAll();
    for (int t = 0; t < 40; ++t) EXPECT_FALSE(s.isTargetPaused(&targets[t]));
}

// Schedules, replacements, unschedules (one key, the update, everything of a target, and a
// callback's own target from inside the walk) and timers running out, at random: isScheduled
// and the updates that run answer as a plain model does.
TEST(SchedulerTest, ScheduledCallbacksFollowAPlainModel) {
    Scheduler s;
    constexpr int kTargets = 12;
    int targets[kTargets];
    const std::string keys[] = {"k0", "k1"};
    struct Model {
        bool update = false;
        // A key is present exactly while its timer is scheduled.
        std::map<std::string, int> callsLeft;  // negative: for ever
    };
    std::vector<Model> model(kTargets);
    std::vector<int> updateCalls(kTargets, 0), expectedUpdateCalls(kTargets, 0);
    std::mt19937 random(23);
    for (int round = 0; round < 3000; ++round) {
        const int t = static_cast<int>(random() % kTargets);
        const void* target = &targets[t];
        const std::string& key = keys[random() % 2];
        switch (random() % 6) {
            case 0:
                s.scheduleUpdate(target, t % 3, false,
                                 [&updateCalls, t](float) { ++updateCalls[t]; });
                model[t].update = true;
                break;
            case 1:
                s.unscheduleUpdate(target);
                model[t].update = false;
                break;
            case 2: {
                // The cast comes before the subtraction because random() is unsigned. Results
                // range from -1 to 2.
                const int repeat = static_cast<int>(random() % 4) - 1;
                // An odd target's k1 takes off all its target has, from inside the walk.
                const bool clears = key == "k1" && t % 2 == 1;
                s.schedule(
                    [&s, target, clears](float) {
                        if (clears) s.unscheduleAllForTarget(target);
                    },
                    target, key, 0, repeat, 0, false);
                // Scheduling an existing key starts its count afresh; repeat 2 means three calls.
                model[t].callsLeft[key] = repeat < 0 ? -1 : repeat + 1;
                break;
            }
            case 3:
                s.unschedule(key, target);
                model[t].callsLeft.erase(key);
                break;
            case 4:
                s.unscheduleAllForTarget(target);
                model[t] = Model{};
                break;
            default:
                break;
        }
        s.update(0.1f);
        for (int i = 0; i < kTargets; ++i) {
            Model& m = model[i];
            // Counted before any clearing below, because updates precede timers within a frame: a
            // target cleared by its k1 timer has already had its update.
            if (m.update) ++expectedUpdateCalls[i];
            bool cleared = false;
            for (auto it = m.callsLeft.begin(); it != m.callsLeft.end();) {
                // Clearing waits until the loop ends, since replacing the model here would
                // invalidate the iterator. It applies even when this call is the timer's last.
                if (it->first == "k1" && i % 2 == 1) cleared = true;
                // Endless timers stay at -1. Finite ones count down and leave the map on reaching
                // 0, in the same frame as their last call.
                if (it->second > 0 && --it->second == 0)
                    it = m.callsLeft.erase(it);
                else
                    ++it;
            }
            if (cleared) m = Model{};
        }
        ASSERT_EQ(updateCalls, expectedUpdateCalls) << "round " << round;
        for (int i = 0; i < kTargets; ++i)
            for (const std::string& k : keys)
                ASSERT_EQ(s.isScheduled(k, &targets[i]), model[i].callsLeft.count(k) == 1)
                    << "round " << round << " target " << i << " " << k;
    }
}

}  // namespace
