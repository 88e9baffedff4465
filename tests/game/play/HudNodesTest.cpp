// The small nodes of the story top panel: target counters, the mascot's movement chain and
// the boss's health bar.
#include <gtest/gtest.h>

#include "PlayTestSupport.h"
#include "play/BossDataBar.h"
#include "play/mMapGirl.h"
#include "play/mTargetNode.h"

namespace {

using playtest::PlayTest;

// Builds each node by itself, without a display around it, and checks how it answers to calls and
// passing time. Nodes that animate are added to the layer so that steps reach them; the mascot's
// win chain is instead driven by calling its movement callback directly. The counter changes at
// once when something is added.
class HudNodesTest : public PlayTest {};

// The label shows what is still needed: 10 - 4 = 6. Adding 7 brings the total to 11, which meets
// the target and hides the label; its text is no longer updated and stays "6". The total itself
// goes on to 4 + 7 + 2 = 13.
TEST_F(HudNodesTest, TargetCounterCountsDownThenHides) {
    auto t = mTargetNode::create();
    t->make(3, 10, false);
    ASSERT_NE(t->getCountLabel(), nullptr);
    EXPECT_EQ(t->getCountLabel()->getString(), "10");
    EXPECT_EQ(t->getContentSize(), engine::Size(70, 70));

    t->addNum(4);
    EXPECT_EQ(t->getCountLabel()->getString(), "6");
    EXPECT_FALSE(t->isOK());
    t->addNum(7);  // one more than needed
    EXPECT_TRUE(t->isOK());
    EXPECT_FALSE(t->getCountLabel()->isVisible());
    EXPECT_EQ(t->getCountLabel()->getString(), "6");
    t->addNum(2);  // still counted, nothing shown
    EXPECT_EQ(t->getCollected(), 13);
    EXPECT_FALSE(t->getCountLabel()->isVisible());
    EXPECT_EQ(t->getCountLabel()->getString(), "6");
}

// With the boss flag set no label is created and added amounts are ignored, so such a counter
// never becomes complete.
TEST_F(HudNodesTest, BossLevelCounterShowsOnlyThePicture) {
    auto t = mTargetNode::create();
    t->make(2, 8, true);
    EXPECT_EQ(t->getCountLabel(), nullptr);
    EXPECT_EQ(t->getChildrenCount(), 1);
    t->addNum(20);
    EXPECT_EQ(t->getCollected(), 0);
    EXPECT_FALSE(t->isOK());
}

TEST_F(HudNodesTest, MascotCheerReturnsToIdleDuringPlay) {
    auto girl = mMapGirl::create();
    ASSERT_TRUE(girl);
    ASSERT_NE(girl->getArmature(), nullptr) << logText;
    layer->addChild(girl.get());
    EXPECT_EQ(girl->getAction(), "zhanli");

    girl->setAction("deyi");
    EXPECT_EQ(girl->getArmature()->getAnimation()->getCurrentMovementID(), "deyi");
    step(1 / 60.f, 60);  // the cheer is half a second long
    EXPECT_EQ(girl->getAction(), "zhanli");
    step(1 / 60.f, 70);  // idling chains into itself
    EXPECT_EQ(girl->getAction(), "zhanli");
    EXPECT_EQ(girl->getArmature()->getAnimation()->getCurrentMovementID(), "zhanli");
}

// The first start counts as one celebration and each completion that starts it again adds one, so
// the fourth completion moves on to "deyi". The limit of 10 keeps a chain that never ends from
// hanging the test.
TEST_F(HudNodesTest, MascotWinCelebratesFourTimesAndEndsCheering) {
    auto girl = mMapGirl::create();
    ASSERT_TRUE(girl);
    int shengli = 0;
    girl->setAction("shengli");
    ++shengli;
    for (int i = 0; i < 10 && girl->getAction() == "shengli"; ++i) {
        girl->onArmatureActionOver(girl->getArmature(), engine::COMPLETE, "shengli");
        if (girl->getAction() == "shengli") ++shengli;
    }
    EXPECT_EQ(shengli, 4);
    EXPECT_EQ(girl->getAction(), "deyi");
    girl->onArmatureActionOver(girl->getArmature(), engine::COMPLETE, "deyi");
    EXPECT_EQ(girl->getAction(), "deyi");  // after a win it stays
    // Loop and start events never move the chain; a lost level stays lost.
    girl->setAction("shibai");
    girl->onArmatureActionOver(girl->getArmature(), engine::LOOP_COMPLETE, "shibai");
    girl->onArmatureActionOver(girl->getArmature(), engine::COMPLETE, "shibai");
    EXPECT_EQ(girl->getAction(), "shibai");
}

// The bar is 173 wide and slides left by the missing share of health: at 25 of 100 that is 0.75 *
// 173 = 129.75. The front moves at once, while the trail takes about half a second to catch up.
TEST_F(HudNodesTest, BossBarFollowsTheHealth) {
    auto bar = BossDataBar::create();
    ASSERT_TRUE(bar);
    layer->addChild(bar.get());
    bar->setHealth(100);
    step(0.6f);
    EXPECT_FLOAT_EQ(bar->getFrontBar()->getPositionX(), 0);
    EXPECT_FLOAT_EQ(bar->getTrailBar()->getPositionX(), 0);

    bar->setHealth(25);
    EXPECT_FLOAT_EQ(bar->getFrontBar()->getPositionX(), -129.75f);
    step(0.25f);
    const float halfway = bar->getTrailBar()->getPositionX();
    EXPECT_LT(halfway, 0);
    EXPECT_GT(halfway, -129.75f);
    step(0.25f);
    step(0.01f);
    EXPECT_NEAR(bar->getTrailBar()->getPositionX(), -129.75f, 1e-3);
    EXPECT_FLOAT_EQ(bar->getTrailBar()->getPositionY(), 1);

    // Health below zero is held at 0, so the front stops at its full width of -173 and does not
    // slide further.
    bar->setHealth(-5);
    EXPECT_FLOAT_EQ(bar->getHealth(), 0);
    EXPECT_FLOAT_EQ(bar->getFrontBar()->getPositionX(), -173);
}

}  // namespace
