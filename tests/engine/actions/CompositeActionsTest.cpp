// Sequences, spawns, repetition and speed: calls fire once at their turn whatever the frame
// length, laps restart, and a speed that changes while running stretches time as expected.
#include <string>
#include <vector>

#include "engine/actions/ActionTestSupport.h"

namespace engine::test {
namespace {

// Checks the actions that contain other actions: sequences, spawns, repeats, speed changes and
// clones. Small callbacks inside them count or log their calls, while moves on the node show how
// far the inner time has come. The same action is often run with short and with very long frames,
// because a long frame can cross several inner boundaries at once and still has to honour each in
// order. Frame counts are compared exactly, so time lost or gained at a boundary shows up as a
// wrong number.
struct SequenceCase {
    std::string name;
    float dt;
    bool eased;  // wrapped in an elastic ease, whose time overshoots and comes back
};

class SequenceCall : public ActionTest, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(SequenceCall, FiresOnceAfterTheActionBeforeItHasEnded) {
    const SequenceCase& c = GetParam();
    node->setPosition(0, 0);
    int calls = 0, lastCalls = 0;
    // A place the node never passes, so a call that did not happen cannot look like a correct one.
    Vec2 seenAtCall{-1, -1};
    // A frame of 1.3 s ends the first move and goes 0.3 s into the second, yet the call between
    // them must still see the node at (10, 0). A frame of 100 s crosses all four parts in a single
    // step. The closing nullptr is accepted as an end mark and adds no action.
    RefPtr<ActionInterval> seq = Sequence::create(MoveTo::create(1, {10, 0}), CallFunc::create([&] {
                                                      ++calls;
                                                      seenAtCall = node->getPosition();
                                                  }),
                                                  MoveTo::create(1, {10, 10}),
                                                  CallFunc::create([&] { ++lastCalls; }), nullptr);
    ASSERT_TRUE(seq);
    // The two calls take no time: 1 + 0 + 1 + 0 = 2.
    EXPECT_FLOAT_EQ(seq->getDuration(), 2);
    RefPtr<Action> run = seq;
    // With this period the eased time first passes 1 and at t = 0.3 is back at 1 - 2^-3 = 0.875,
    // inside the second move. The sequence therefore reaches its end more than once, and the last
    // call must still fire a single time.
    if (c.eased) run = EaseElasticOut::create(seq, 0.3f);
    // Rejects the -1 that means the frame limit was reached.
    EXPECT_GT(runToEnd(run, c.dt), 0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(lastCalls, 1);
    EXPECT_EQ(seenAtCall, Vec2(10, 0));
    EXPECT_EQ(node->getPosition(), Vec2(10, 10));
}

INSTANTIATE_TEST_SUITE_P(Frames, SequenceCall,
                         ::testing::Values(SequenceCase{"SixtiethOfASecond", kFrame, false},
                                           SequenceCase{"LongerThanOneAction", 1.3f, false},
                                           SequenceCase{"OneHugeFrame", 100, false},
                                           SequenceCase{"ElasticEasedTime", kFrame, true}),
                         [](const ::testing::TestParamInfo<SequenceCase>& info) {
                             return info.param.name;
                         });

TEST_F(ActionTest, SequenceTakesTheSumOfItsDurationsAndCallsInOrder) {
    std::vector<std::string> order;
    // The text is captured by value because the callback runs long after `say` has returned.
    auto say = [&](std::string s) { return CallFunc::create([&order, s] { order.push_back(s); }); };
    // Built from a vector; the zero-length calls at the start fire on the first frame.
    auto seq = Sequence::createWithVector(std::vector<RefPtr<FiniteTimeAction>>{
        say("a"), say("b"), DelayTime::create(0.5f), say("c"), DelayTime::create(0.25f), say("d")});
    ASSERT_TRUE(seq);
    actions().addAction(seq, node, false);
    steps(1);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(stepUntilIdle(node), 44);  // 45 frames in all
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "d"}));

    // Only instants: the whole sequence happens on its first step.
    order.clear();
    // A sequence without any duration still needs one step to happen, so the answer is 1 frame and
    // not 0.
    EXPECT_EQ(runToEnd(Sequence::create(say("x"), say("y"))), 1);
    EXPECT_EQ(order, (std::vector<std::string>{"x", "y"}));
}

TEST_F(ActionTest, SpawnRunsTogetherAndEndsShorterActionsOnTime) {
    node->setOpacity(255);
    int calls = 0;
    auto spawn = Spawn::create(MoveTo::create(1, {60, 0}), FadeTo::create(0.5f, 0),
                               CallFunc::create([&] { ++calls; }));
    actions().addAction(spawn, node, false);
    steps(1);
    // The call has no length, so it fires on the first frame instead of waiting for the longest
    // action.
    EXPECT_EQ(calls, 1);
    steps(29);
    // After 30 frames the half-second fade has ended at exactly 0, while the move, twice as long,
    // is halfway at 30.
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    EXPECT_EQ(stepUntilIdle(node), 30);
    EXPECT_EQ(node->getPosition(), Vec2(60, 0));
    // Still 1: the ended call must not be repeated while the longer move goes on.
    EXPECT_EQ(calls, 1);
}

// The parameter is the frame length in seconds.
class RepeatCount : public ActionTest, public ::testing::WithParamInterface<float> {};

TEST_P(RepeatCount, RunsEveryLapAndRestartsTheInnerAction) {
    node->setPosition(0, 0);
    int laps = 0;
    auto lap = Sequence::create(MoveBy::create(0.25f, {1, 0}), CallFunc::create([&] { ++laps; }));
    auto repeat = Repeat::create(lap, 4);
    ASSERT_TRUE(repeat);
    EXPECT_FLOAT_EQ(repeat->getDuration(), 1);
    const int frames = runToEnd(repeat, GetParam());
    // The four laps take one second, which is 60 short frames. The frame of 10 s has to run all
    // four laps, with their calls, in one step.
    EXPECT_EQ(frames, GetParam() == kFrame ? 60 : 1);
    EXPECT_EQ(laps, 4);
    // Each lap starts its move again from where the node stands, so the four moves of 1 add up to
    // 4.
    EXPECT_NEAR(node->getPositionX(), 4, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Frames, RepeatCount, ::testing::Values(kFrame, 10.0f));

TEST_F(ActionTest, RepeatOfAnInstantAndZeroTimes) {
    int calls = 0;
    // An instant has no length to spread over frames, so all three calls come in the same step.
    EXPECT_EQ(runToEnd(Repeat::create(CallFunc::create([&] { ++calls; }), 3)), 1);
    EXPECT_EQ(calls, 3);
    // Zero repetitions are valid: the action takes its one frame and ends without making a call.
    EXPECT_EQ(runToEnd(Repeat::create(CallFunc::create([&] { ++calls; }), 0)), 1);
    EXPECT_EQ(calls, 3);
}

TEST_F(ActionTest, RepeatForeverKeepsLapTimeWithoutDrift) {
    int laps = 0;
    auto forever = RepeatForever::create(
        Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] { ++laps; })));
    actions().addAction(forever, node, false);
    steps(60);
    EXPECT_EQ(laps, 4);
    steps(540);
    // A lap is 15 frames, so 600 frames make 40. This holds only if the time left over at the end
    // of a lap is carried into the next; dropping it would make the laps fall behind.
    EXPECT_EQ(laps, 40);
    EXPECT_EQ(actions().getNumberOfRunningActionsInTarget(node), 1);
    // Each lap of a move "To" starts again where the node stands: the first point.
    node->stopAllActions();
    node->setPosition(0, 0);
    // The path ends where it begins, so a lap that starts from the node's position follows the
    // same curve again.
    auto path = PointArray::create({{0, 0}, {10, 0}, {10, 10}, {0, 0}});
    actions().addAction(RepeatForever::create(CatmullRomTo::create(0.5f, path)), node, false);
    steps(40);  // a lap and a third: the second point
    EXPECT_NEAR(node->getPositionX(), 10, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 0, 1e-3);
}

TEST_F(ActionTest, SpeedChangedMidwayTakesTheExpectedTime) {
    node->setPosition(0, 0);
    auto speed = Speed::create(MoveTo::create(1, {60, 0}), 1);
    actions().addAction(speed, node, false);
    steps(30);  // half the move at rate 1
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    speed->setSpeed(2);
    EXPECT_EQ(stepUntilIdle(node), 15);  // the other half at twice the rate
    EXPECT_EQ(node->getPosition(), Vec2(60, 0));
}

TEST_F(ActionTest, SpeedSetEveryFrameAndHeldAtZero) {
    node->setPosition(0, 0);
    auto speed = Speed::create(MoveTo::create(1, {60, 0}), 0);
    actions().addAction(speed, node, false);
    steps(100);
    // At rate 0 no inner time passes, so the action neither moves the node nor finishes.
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
    // A game tick that alternates the rate between 0.5 and 1.5 averages out at 1.
    int frames = 0;
    while (actions().getNumberOfRunningActionsInTarget(node) > 0 && frames < 1000) {
        // Two frames together advance the move by 0.5 + 1.5 = 2 normal frames, so the total stays
        // at 60.
        speed->setSpeed(frames % 2 == 0 ? 0.5f : 1.5f);
        steps(1);
        ++frames;
    }
    EXPECT_EQ(frames, 60);
    EXPECT_EQ(node->getPosition(), Vec2(60, 0));
}

TEST_F(ActionTest, CloneRunsIndependentlyOnAnotherNode) {
    auto other = Node::create();
    node->setPosition(0, 0);
    other->setPosition(100, 0);
    auto original = Sequence::create(MoveBy::create(0.5f, {10, 0}), RotateTo::create(0.5f, 90));
    // Copied before either one runs, so no started state can be shared.
    RefPtr<Action> copy = original->clone();
    ASSERT_TRUE(copy);
    actions().addAction(original, node, false);
    actions().addAction(copy, other, false);
    steps(60);
    EXPECT_NEAR(node->getPositionX(), 10, 1e-4);
    // The copy's move is relative to its own node: 100 + 10 = 110.
    EXPECT_NEAR(other->getPositionX(), 110, 1e-4);
    EXPECT_EQ(other->getRotation(), 90);
}

}  // namespace
}  // namespace engine::test
