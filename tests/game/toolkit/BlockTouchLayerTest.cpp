/*
 * Checks which touch handlers still hear a tap while a blocking layer is in the scene. Probes are
 * registered at chosen priorities, a blocker is added at its own, a tap is injected and the
 * counters are read. Smaller numbers are asked first and, at equal numbers, the one registered
 * later, so the order of setup decides the result. Blocking depends on the layer being in the
 * scene with its touches on, not on its being visible.
 */
#include "toolkit/BlockTouchLayer.h"

#include <climits>

#include "ToolkitTestSupport.h"

namespace {

using toolkittest::Probe;

class BlockTouchLayerTest : public toolkittest::ToolkitTest {};

TEST_F(BlockTouchLayerTest, IsAFullScreenDimLayerAtMinus128ByDefault) {
    auto blocker = BlockTouchLayer::create();
    ASSERT_TRUE(blocker);
    EXPECT_EQ(blocker->getTouchPriority(), -128);
    EXPECT_EQ(blocker->getColor(), engine::Color3B::BLACK);
    EXPECT_EQ(blocker->getOpacity(), 200);
    EXPECT_EQ(blocker->getContentSize(), engine::Size(640, 960));
}

struct BlockerCase {
    int priority;
    bool visible;
};

class BlockTouchLayerPriorityTest : public toolkittest::ToolkitTest,
                                    public ::testing::WithParamInterface<BlockerCase> {};

// Every blocker the game puts up, hidden and shown, against each handler of the game on its
// own: the tutorial driver (-1000), the overlays (-999), the board and menus (-129) and the
// scroll container (-128), registered before the blocker. Only a handler with a smaller
// number is asked before the blocker; everything else sees nothing.
TEST_P(BlockTouchLayerPriorityTest, SwallowsForEveryHandlerAskedAfterIt) {
    const BlockerCase c = GetParam();
    // One handler at a time, since a probe swallows what it claims and would hide the tap from the
    // probes after it. With a blocker at -130, the handlers at -1000 and -999 count 1, those at
    // -129 and -128 count 0.
    for (int handlerPriority : {-1000, -999, -129, -128}) {
        Probe* handler = probeAt(handlerPriority);
        auto blocker = BlockTouchLayer::create(c.priority);
        ASSERT_TRUE(blocker);
        blocker->setVisible(c.visible);
        scene->addChild(blocker.get());
        tap(engine::Vec2(100, 100));
        EXPECT_EQ(handler->began, handlerPriority < c.priority ? 1 : 0)
            << "handler at " << handlerPriority << ", blocker at " << c.priority
            << (c.visible ? " shown" : " hidden");
        blocker->removeFromParent();
        // Leaves the dispatcher empty for the next round. The probe object itself lives on until
        // TearDown deletes it.
        dispatcher().removeDelegate(handler);
    }
}

// The extremes cover both ends: no handler number is below INT_MIN + 1, so none hears the tap,
// while all four are below INT_MAX and hear it. The -129 cases meet a handler of the same number.
INSTANTIATE_TEST_SUITE_P(GameBlockers, BlockTouchLayerPriorityTest,
                         ::testing::Values(BlockerCase{INT_MIN + 1, false},
                                           BlockerCase{-1000, false}, BlockerCase{-999, false},
                                           BlockerCase{-199, false}, BlockerCase{-132, true},
                                           BlockerCase{-130, false}, BlockerCase{-130, true},
                                           BlockerCase{-129, true}, BlockerCase{-129, false},
                                           BlockerCase{INT_MAX, false}));

TEST_F(BlockTouchLayerTest, AtEqualPriorityTheLaterRegisteredBlockerIsAskedFirst) {
    // Must come before the blocker is added: the tie goes to the later one, so the reverse order
    // would let the probe hear the tap.
    Probe* menuButtons = probeAt(-129);
    auto blocker = BlockTouchLayer::create(-129);
    scene->addChild(blocker.get());
    tap(engine::Vec2(50, 50));
    EXPECT_EQ(menuButtons->began, 0);
}

TEST_F(BlockTouchLayerTest, AtTheLargestPriorityItTakesOnlyWhatTheOthersLeave) {
    // Refuses every touch, so the search goes on to the next handler even though it is registered
    // as swallowing.
    struct Declines : engine::TargetedTouchDelegate {
        bool onTouchBegan(engine::Touch*) override {
            ++asked;
            return false;
        }
        int asked = 0;
    } passer;
    Probe* earlier = probeAt(INT_MAX);  // same number, registered before: asked after it
    dispatcher().addTargetedDelegate(&passer, 0, true);
    Probe* board = probeAt(-129);
    auto blocker = BlockTouchLayer::create(INT_MAX);
    scene->addChild(blocker.get());

    tap(engine::Vec2(50, 50));
    EXPECT_EQ(board->began, 1);
    EXPECT_EQ(passer.asked, 0);

    // With the board gone the tap gets as far as the passer, which declines it, and the blocker
    // then takes it before the earlier probe is asked.
    dispatcher().removeDelegate(board);
    tap(engine::Vec2(50, 50));
    EXPECT_EQ(passer.asked, 1);
    EXPECT_EQ(earlier->began, 0);
    // The passer lives on the stack and is not in the probes list that TearDown clears, so it has
    // to be unregistered before the test returns.
    dispatcher().removeDelegate(&passer);
}

TEST_F(BlockTouchLayerTest, RemovingItsOwnerEndsTheBlockingAtOnce) {
    Probe* board = probeAt(-129);
    auto owner = engine::Node::create();
    auto blocker = BlockTouchLayer::create(-1000);
    blocker->setVisible(false);
    owner->addChild(blocker.get());
    scene->addChild(owner.get());
    tap(engine::Vec2(50, 50));
    EXPECT_EQ(board->began, 0);
    // The local reference still keeps the blocker alive, and no frame runs before the next tap.
    // Blocking therefore ends by leaving the scene, not by destruction or a later update.
    owner->removeFromParent();
    tap(engine::Vec2(50, 50));
    EXPECT_EQ(board->began, 1);
}

TEST_F(BlockTouchLayerTest, TouchesSwitchedOffBeforeEnteringLeaveAPlainDimLayer) {
    Probe* board = probeAt(-129);
    auto blocker = BlockTouchLayer::create(-130);
    blocker->setTouchEnabled(false);
    scene->addChild(blocker.get());
    tap(engine::Vec2(50, 50));
    EXPECT_EQ(board->began, 1);
    EXPECT_FALSE(dispatcher().isRegistered(blocker.get()));
}

}  // namespace
