// Interval actions stepped at 1/60 s: exact end values, relative kinds and their reverses,
// stacking moves, eased overshoot and the curved paths.
#include <functional>
#include <string>

#include "engine/actions/ActionTestSupport.h"

namespace engine::test {
namespace {

// Runs single actions, plain or wrapped in an ease, and checks where they leave the node. Two
// tables drive most of it: one for actions that must land exactly on a given value, and one for
// relative actions that are run forward and then undone by their reverse. The table entries hold
// functions, so the action is built and the node prepared inside the running test. The remaining
// tests look at values in the middle of an action, at the curve formulas themselves, and at
// arguments for which create or reverse must return nothing.
RefPtr<PointArray> points(std::vector<Vec2> p) {
    return PointArray::create(std::move(p));
}

struct EndCase {
    std::string name;
    // A function instead of a finished action, since the table is built before any test has set up
    // its director.
    std::function<RefPtr<Action>()> make;
    std::function<void(Node&)> prepare;  // may be empty
    int frames;                          // 1/60 s frames until the action is done
    // Mostly compares with == and no tolerance, because the last frame has to set the end value
    // itself.
    std::function<void(const Node&)> check;
};

class ActionEndsOnTarget : public ActionTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ActionEndsOnTarget, ReachesTheValueExactlyOnTheLastFrame) {
    const EndCase& c = GetParam();
    // A start that differs from the end points in the table, so an action that does nothing cannot
    // pass a position check.
    node->setPosition(10, 20);
    // Calling an empty std::function throws, and most cases leave this one empty.
    if (c.prepare) c.prepare(*node);
    RefPtr<Action> action = c.make();
    ASSERT_TRUE(action);
    EXPECT_EQ(runToEnd(action), c.frames);
    c.check(*node);
}

// Neither number has an exact float form. Adding the difference to the start could miss them by a
// rounding step, so they expose an action that does not finish on the stored end value.
const Vec2 kEnd{100.3f, -7.1f};

INSTANTIATE_TEST_SUITE_P(
    Kinds, ActionEndsOnTarget,
    ::testing::Values(
        EndCase{"MoveTo",
                [] { return MoveTo::create(1, kEnd); },
                {},
                60,
                [](const Node& n) { EXPECT_EQ(n.getPosition(), kEnd); }},
        EndCase{"MoveToHalfSecond",
                [] { return MoveTo::create(0.5f, kEnd); },
                {},
                30,
                [](const Node& n) { EXPECT_EQ(n.getPosition(), kEnd); }},
        EndCase{"ScaleToUniform",
                [] { return ScaleTo::create(1, 0.37f); },
                {},
                60,
                [](const Node& n) {
                    // 0.37 is not exact in binary either, so equality here again asks for the
                    // given value and not a computed one.
                    EXPECT_EQ(n.getScaleX(), 0.37f);
                    EXPECT_EQ(n.getScaleY(), 0.37f);
                }},
        EndCase{"ScaleToXY",
                [] { return ScaleTo::create(1, 2.5f, 0.3f); },
                {},
                60,
                [](const Node& n) {
                    EXPECT_EQ(n.getScaleX(), 2.5f);
                    EXPECT_EQ(n.getScaleY(), 0.3f);
                }},
        EndCase{"RotateTo",
                [] { return RotateTo::create(1, 123.4f); },
                {},
                60,
                [](const Node& n) { EXPECT_EQ(n.getRotation(), 123.4f); }},
        EndCase{"RotateToTakesTheShortWay", [] { return RotateTo::create(1, 10); },
                [](Node& n) { n.setRotation(350); }, 60,
                [](const Node& n) { EXPECT_FLOAT_EQ(n.getRotation(), 370); }},
        EndCase{"SkewTo",
                [] { return SkewTo::create(1, 12.5f, -7.25f); },
                {},
                60,
                [](const Node& n) {
                    EXPECT_EQ(n.getSkewX(), 12.5f);
                    EXPECT_EQ(n.getSkewY(), -7.25f);
                }},
        EndCase{"TintTo",
                [] { return TintTo::create(1, 12, 200, 77); },
                {},
                60,
                [](const Node& n) {
                    // The extra parentheses are needed: the macro would take the commas inside the
                    // braces as separate arguments.
                    EXPECT_EQ(n.getColor(), (Color3B{12, 200, 77}));
                }},
        EndCase{"FadeTo",
                [] { return FadeTo::create(1, 33); },
                {},
                60,
                [](const Node& n) { EXPECT_EQ(n.getOpacity(), 33); }},
        EndCase{"FadeOut",
                [] { return FadeOut::create(0.5f); },
                {},
                30,
                [](const Node& n) { EXPECT_EQ(n.getOpacity(), 0); }},
        EndCase{"FadeInFromCurrent", [] { return FadeIn::create(0.5f); },
                [](Node& n) { n.setOpacity(10); }, 30,
                [](const Node& n) { EXPECT_EQ(n.getOpacity(), 255); }},
        EndCase{"JumpTo",
                [] {
                    return JumpTo::create(1, {50.5f, 60.25f}, 30, 3);
                },
                {},
                60,
                [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(50.5f, 60.25f)); }},
        EndCase{"BezierTo",
                [] {
                    return BezierTo::create(1, {{0, 100}, {80, 100}, {90.7f, 3.3f}});
                },
                {},
                60,
                [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(90.7f, 3.3f)); }},
        EndCase{"CatmullRomTo",
                [] {
                    // The path begins at (0, 0) while the node stands at (10, 20). The check looks
                    // at the last point alone.
                    return CatmullRomTo::create(1, points({{0, 0}, {40, 7}, {3.3f, 9.9f}}));
                },
                {},
                60,
                [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(3.3f, 9.9f)); }},
        EndCase{"CardinalSplineTo",
                [] {
                    return CardinalSplineTo::create(1, points({{1, 1}, {5, 70}, {-8.5f, 2}}), 0.2f);
                },
                {},
                60,
                [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(-8.5f, 2)); }},
        EndCase{"ElasticOutScale",
                [] { return EaseElasticOut::create(ScaleTo::create(1, 1.0f), 0.4f); },
                [](Node& n) { n.setScale(0.2f); }, 60,
                [](const Node& n) { EXPECT_EQ(n.getScale(), 1.0f); }},
        EndCase{"BackInMove",
                [] { return EaseBackIn::create(MoveTo::create(1, kEnd)); },
                {},
                60,
                [](const Node& n) { EXPECT_EQ(n.getPosition(), kEnd); }},
        EndCase{"BounceOutRotate",
                [] { return EaseBounceOut::create(RotateTo::create(1, 45.5f)); },
                {},
                60,
                [](const Node& n) { EXPECT_EQ(n.getRotation(), 45.5f); }},
        EndCase{"BlinkRestoresVisibility",
                [] { return Blink::create(1, 3); },
                {},
                60,
                [](const Node& n) { EXPECT_TRUE(n.isVisible()); }},
        EndCase{"ZeroDurationCompletesOnFirstStep",
                [] { return MoveTo::create(0, kEnd); },
                {},
                1,
                [](const Node& n) { EXPECT_EQ(n.getPosition(), kEnd); }}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return info.param.name; });

// --- relative kinds --------------------------------------------------------------------

struct Snapshot {
    Vec2 pos;
    // Kept as plain numbers so that a relative case can change the ones it affects and leave the
    // rest as they were.
    float sx, sy, rot, skx, sky;
    Color3B color;
    int opacity;
};

Snapshot snap(const Node& n) {
    // The values are matched to the fields by position, so this order must follow the declarations
    // in Snapshot.
    return {n.getPosition(), n.getScaleX(), n.getScaleY(), n.getRotation(),
            n.getSkewX(),    n.getSkewY(),  n.getColor(),  n.getOpacity()};
}

// Compares the whole state, so an action that disturbs a property it should not touch fails as
// well. The floats get a small tolerance because running forward and back adds rounding; colour
// and opacity are whole numbers and must match exactly.
void expectNear(const Snapshot& a, const Snapshot& b) {
    constexpr float e = 1e-3f;
    EXPECT_NEAR(a.pos.x, b.pos.x, e);
    EXPECT_NEAR(a.pos.y, b.pos.y, e);
    EXPECT_NEAR(a.sx, b.sx, e);
    EXPECT_NEAR(a.sy, b.sy, e);
    EXPECT_NEAR(a.rot, b.rot, e);
    EXPECT_NEAR(a.skx, b.skx, e);
    EXPECT_NEAR(a.sky, b.sky, e);
    EXPECT_EQ(a.color, b.color);
    EXPECT_EQ(a.opacity, b.opacity);
}

struct ByCase {
    std::string name;
    std::function<RefPtr<Action>()> make;
    std::function<void(Snapshot&)> expectedChange;  // applied to the start state
};

class RelativeAction : public ActionTest, public ::testing::WithParamInterface<ByCase> {};

// The same node goes through the action and then its reverse. The first comparison is with the
// start state changed by the case, the second with the start state itself.
TEST_P(RelativeAction, AddsToTheStartValueAndItsReverseUndoesIt) {
    const ByCase& c = GetParam();
    node->setPosition(10, 20);
    // Scale, rotation, skew and colour start away from neutral values. From a scale of 1,
    // multiplying by 1.5 and setting 1.5 would look the same; from 2 they give 3 and 1.5.
    node->setScale(2);
    node->setRotation(30);
    node->setSkewX(5);
    node->setSkewY(5);
    node->setColor({100, 100, 100});
    // The opacity stays as the node was created. The fade case relies on this being 255, since
    // FadeIn ends there.
    const Snapshot start = snap(*node);

    RefPtr<Action> forward = c.make();
    ASSERT_TRUE(forward);
    // Taken before the forward action has run, so the reverse has to be worked out from the
    // action's arguments and not from a recorded start.
    RefPtr<Action> back = forward->reverse();
    ASSERT_TRUE(back);
    runToEnd(forward);
    Snapshot expected = start;
    c.expectedChange(expected);
    expectNear(snap(*node), expected);

    // Starts from where the forward run left the node, so any error made on the way out is carried
    // into the last comparison.
    runToEnd(back);
    expectNear(snap(*node), start);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RelativeAction,
    ::testing::Values(
        ByCase{"MoveBy",
               [] {
                   return MoveBy::create(1, {30, -5});
               },
               [](Snapshot& s) { s.pos = s.pos + Vec2(30, -5); }},
        ByCase{"ScaleBy", [] { return ScaleBy::create(1, 1.5f, 0.5f); },
               [](Snapshot& s) {
                   // Scaling multiplies: 2 * 1.5 = 3 and 2 * 0.5 = 1.
                   s.sx = 3;
                   s.sy = 1;
               }},
        ByCase{"RotateBy", [] { return RotateBy::create(1, 90); },
               [](Snapshot& s) { s.rot = 120; }},
        ByCase{"SkewBy", [] { return SkewBy::create(1, 10, -3); },
               [](Snapshot& s) {
                   // 5 + 10 = 15 and 5 - 3 = 2.
                   s.skx = 15;
                   s.sky = 2;
               }},
        ByCase{"TintBy", [] { return TintBy::create(1, 50, -60, 10); },
               [](Snapshot& s) {
                   // Each channel has its own change: 100 + 50, 100 - 60 and 100 + 10, all within
                   // the range of a byte.
                   s.color = {150, 40, 110};
               }},
        ByCase{"FadeOutReversedByFadeIn", [] { return FadeOut::create(1); },
               [](Snapshot& s) { s.opacity = 0; }},
        ByCase{"JumpBy",
               [] {
                   return JumpBy::create(1, {30, 0}, 20, 2);
               },
               [](Snapshot& s) { s.pos = s.pos + Vec2(30, 0); }},
        ByCase{"BezierBy",
               [] {
                   // The points are offsets from the start, so the last one, (30, 4), is the whole
                   // change.
                   return BezierBy::create(1, {{0, 50}, {30, 50}, {30, 4}});
               },
               [](Snapshot& s) { s.pos = s.pos + Vec2(30, 4); }},
        ByCase{"CatmullRomBy",
               [] {
                   // The path starts at (0, 0), so its last point is also the total change in
                   // position.
                   return CatmullRomBy::create(1, points({{0, 0}, {10, 10}, {20, 0}, {25, 3}}));
               },
               [](Snapshot& s) { s.pos = s.pos + Vec2(25, 3); }},
        ByCase{"SequenceOfMoveAndScale",
               [] {
                   return Sequence::create(MoveBy::create(0.5f, {7, 0}), ScaleBy::create(0.5f, 2));
               },
               [](Snapshot& s) {
                   s.pos = s.pos + Vec2(7, 0);
                   // The scale starts at 2 and is doubled on both axes.
                   s.sx = s.sy = 4;
               }},
        ByCase{"SpawnOfUnequalLengths",
               [] {
                   return Spawn::create(MoveBy::create(1, {0, 9}), RotateBy::create(0.25f, -30));
               },
               [](Snapshot& s) {
                   s.pos = s.pos + Vec2(0, 9);
                   // The rotation ends after 0.25 s at 30 - 30 = 0 and has to stay there while the
                   // move goes on for the rest of the second.
                   s.rot = 0;
               }},
        ByCase{"EasedMoveBy",
               [] {
                   return EaseSineInOut::create(MoveBy::create(1, {-4, 4}));
               },
               [](Snapshot& s) { s.pos = s.pos + Vec2(-4, 4); }}),
    [](const ::testing::TestParamInfo<ByCase>& info) { return info.param.name; });

// Two relative actions move one node in the same frames. If either wrote its own start plus its
// progress, it would wipe out what the other had added.
TEST_F(ActionTest, MovesByOnOneNodeStackUp) {
    node->setPosition(0, 0);
    actions().addAction(MoveBy::create(1, {60, 0}), node, false);
    actions().addAction(JumpBy::create(0.5f, {0, 30}, 10, 1), node, false);
    steps(30);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    // The jump lasts 30 frames and is over here: its arc of height 10 is back at 0 and leaves the
    // 30 points of its distance.
    EXPECT_NEAR(node->getPositionY(), 30, 1e-3);
    steps(30);
    EXPECT_NEAR(node->getPositionX(), 60, 1e-3);
    // The remaining half of the first move must not pull y back to the value it had when that move
    // began.
    EXPECT_NEAR(node->getPositionY(), 30, 1e-3);
}

// --- eased overshoot and paths -----------------------------------------------------------

TEST_F(ActionTest, ElasticOutScaleOvershootsAndSettlesOnOne) {
    node->setScale(0.2f);
    // The second argument is the period of the swing. A quarter of it, 0.1, is where the eased
    // value first reaches 1.
    actions().addAction(EaseElasticOut::create(ScaleTo::create(1, 1.0f), 0.4f), node, false);
    float highest = 0;
    for (int frame = 1; frame <= 60; ++frame) {
        steps(1);
        highest = std::max(highest, node->getScale());
        // t = 0.2: 2^-2 * sin((0.2 - 0.1) * 2pi / 0.4) + 1 = 1.25, so 0.2 + 0.8 * 1.25.
        if (frame == 12) {
            EXPECT_NEAR(node->getScale(), 1.2f, 1e-4);
        }
        if (frame < 60) {
            // The scale already gets to its end value around frame 6 and then swings past it, so
            // reaching 1 must not be taken for the end of the action.
            EXPECT_EQ(actions().getNumberOfRunningActionsInTarget(node), 1);
        }
    }
    EXPECT_GT(highest, 1.1f);
    // The last frame has to land on exactly 1, whatever remains of the swing.
    EXPECT_EQ(node->getScale(), 1.0f);
    EXPECT_EQ(actions().getNumberOfRunningActionsInTarget(node), 0);
}

TEST_F(ActionTest, CatmullRomPassesThroughEveryPointAtItsShareOfTheTime) {
    const std::vector<Vec2> p{{0, 0}, {30, 60}, {90, 60}, {120, 0}};
    node->setPosition(p[0]);
    actions().addAction(CatmullRomTo::create(0.9f, points(p)), node, false);
    // Starts at 1 because the node already stands on the first point. The index is printed on
    // failure to show which point was missed.
    for (std::size_t k = 1; k < p.size(); ++k) {
        steps(18);  // 0.3 s: one segment of three
        EXPECT_NEAR(node->getPositionX(), p[k].x, 1e-3) << k;
        EXPECT_NEAR(node->getPositionY(), p[k].y, 1e-3) << k;
    }
}

TEST(PathCurves, MeetTheirEndsAndTheMiddleFormula) {
    const Vec2 a{0, 0}, b{10, 40}, c{50, 40}, d{60, 0};
    // Compared without tolerance: at 0 and 1 the curve must return its end points themselves.
    EXPECT_EQ(bezierAt(a, b, c, d, 0), a);
    EXPECT_EQ(bezierAt(a, b, c, d, 1), d);
    const Vec2 mid = bezierAt(a, b, c, d, 0.5f);
    // At one half the four points weigh 1, 3, 3 and 1 eighths. For x that is (0 + 30 + 150 + 60) /
    // 8 = 30.
    EXPECT_FLOAT_EQ(mid.x, (a.x + 3 * b.x + 3 * c.x + d.x) / 8);
    EXPECT_FLOAT_EQ(mid.y, (a.y + 3 * b.y + 3 * c.y + d.y) / 8);
    // A straight, evenly spaced line stays straight and even under Catmull-Rom.
    const Vec2 s = cardinalSplineAt({0, 0}, {10, 0}, {20, 0}, {30, 0}, 0.0f, 0.25f);
    // The curve runs between the second and third points, with the outer two shaping it: a quarter
    // of the way from 10 to 20 is 12.5.
    EXPECT_FLOAT_EQ(s.x, 12.5f);
    // At 1 the result is the third point, here with uneven points and another tension.
    EXPECT_EQ(cardinalSplineAt({0, 0}, {10, 3}, {20, 7}, {30, 0}, 0.5f, 1), Vec2(20, 7));
}

TEST_F(ActionTest, TintAndFadePassThroughTheMiddle) {
    node->setColor({0, 100, 200});
    node->setOpacity(0);
    actions().addAction(TintTo::create(1, 200, 100, 0), node, false);
    actions().addAction(FadeIn::create(1), node, false);
    steps(30);
    // Red rises from 0 to 100 and blue falls from 200 to 100, while green has equal ends and must
    // not drift.
    EXPECT_EQ(node->getColor(), (Color3B{100, 100, 100}));
    EXPECT_EQ(node->getOpacity(), 128);  // 127.5 rounded
}

TEST_F(ActionTest, BlinkHidesInTheFirstHalfOfEachBlink) {
    // Two blinks in one second take 0.5 s each: hidden for the first 0.25 s, visible for the next.
    // The samples below keep clear of those edges, where rounding could decide the result.
    actions().addAction(Blink::create(1, 2), node, false);
    steps(6);  // 0.1 s: first half of the first blink
    EXPECT_FALSE(node->isVisible());
    steps(30);  // 0.6 s: first half of the second blink
    EXPECT_FALSE(node->isVisible());
    steps(12);  // 0.8 s: second half of the second blink
    // 48 frames are 0.8 s, which is 0.3 s into the second blink and so past its hidden part.
    EXPECT_TRUE(node->isVisible());
}

// A refused create returns an empty pointer, so callers can test the result before running it.
TEST(ActionCreate, RejectsWhatCannotRun) {
    EXPECT_FALSE(CatmullRomTo::create(1, nullptr));
    EXPECT_FALSE(CatmullRomBy::create(1, PointArray::create()));
    // A lone nullptr is the end mark with nothing before it, so this is an empty sequence.
    EXPECT_FALSE(Sequence::create(nullptr));
    EXPECT_FALSE(Spawn::createWithVector(std::vector<FiniteTimeAction*>{}));
    // A negative count is refused, unlike zero, which gives an action that ends without running
    // its inner one.
    EXPECT_FALSE(Repeat::create(MoveBy::create(1, {1, 1}), -1));
    EXPECT_FALSE(RepeatForever::create(nullptr));
    EXPECT_FALSE(Speed::create(nullptr, 1));
    EXPECT_FALSE(EaseIn::create(nullptr, 2));
    // The action itself can be created, but its reverse would have to scale by 1 / 0, so there is
    // none.
    EXPECT_FALSE(ScaleBy::create(1, 0)->reverse());
    // A move to a fixed place does not know where it will start, so it cannot say where to go back
    // to.
    EXPECT_FALSE(MoveTo::create(1, {})->reverse());
}

}  // namespace
}  // namespace engine::test
