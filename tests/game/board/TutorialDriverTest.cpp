// The tutorial driver on a board: steps shown one after another on idle frames, each
// completed by the board event it names, touches outside a step's cells kept from the
// board, broken steps skipped, and the tutorial gone when it runs out of steps or the level
// ends.
#include <gtest/gtest.h>

#include "TutorialTestSupport.h"
#include "board/mMapTouchControl.h"

namespace {

class TutorialDriverTest : public StoryScriptTest {};

TEST_F(TutorialDriverTest, StepsFollowOneAnotherUntilTheFirstMissingNumber) {
    ASSERT_TRUE(play(950, true));
    mMapHelp* driver = board->help;
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(driver->getParent(), board.get());
    EXPECT_EQ(driver->getLocalZOrder(), 9999);
    ASSERT_TRUE(untilStep());
    engine::RefPtr<mMapHelpNode> first = driver->helpNode;
    EXPECT_EQ(driver->stepIndex, 1);
    EXPECT_EQ(first->getParent(), scene.get());
    EXPECT_EQ(first->getLocalZOrder(), mMapHelp::kStepZ);
    EXPECT_EQ(first->dialogText, "Tap anywhere");
    EXPECT_EQ(first->targetKind, HELP_TARGET_CLICK);

    // A click step without touch cells: any touch completes it, none reaches the board.
    tapCell(1, 1);
    EXPECT_TRUE(first->isDone);
    EXPECT_EQ(board->getSelItem(), nullptr);
    frames();
    EXPECT_EQ(first->getParent(), nullptr);
    ASSERT_TRUE(untilStep());
    engine::RefPtr<mMapHelpNode> second = driver->helpNode;
    EXPECT_EQ(driver->stepIndex, 2);
    EXPECT_EQ(second->dialogText, "Swap these two");
    EXPECT_EQ(second->targetKind, HELP_TARGET_DEL);

    // Outside its two cells nothing reaches the board and nothing counts.
    tapCell(1, 1);
    tapCell(5, 5);
    EXPECT_EQ(board->getSelItem(), nullptr);
    EXPECT_FALSE(second->isDone);

    // The swap it shows: the run of three removes the piece in (3,3) and ends the step.
    tapCell(3, 2);
    EXPECT_EQ(board->getSelItem(), board->getItemByPos(engine::Vec2(3, 2)));
    tapCell(3, 3);
    EXPECT_TRUE(board->isSwapping);
    for (int i = 0; i < 600 && !second->isDone; ++i) frames();
    EXPECT_TRUE(second->isDone);
    frames();
    EXPECT_EQ(second->getParent(), nullptr);

    // No "help3": the tutorial is over although "help4" exists, and touches reach the board.
    for (int i = 0; i < 600 && board->help; ++i) frames();
    EXPECT_EQ(board->help, nullptr);
    EXPECT_FALSE(logged("Never shown"));
    for (int i = 0; i < 600 && !board->isStable; ++i) frames();
    tapCell(1, 1);
    EXPECT_EQ(board->getSelItem(), board->getItemByPos(engine::Vec2(1, 1)));
}

TEST_F(TutorialDriverTest, BetweenStepsEveryTouchIsSwallowed) {
    ASSERT_TRUE(play(950, true));
    ASSERT_NE(board->help, nullptr);
    EXPECT_EQ(board->help->helpNode, nullptr);  // before the first idle frame
    tapCell(1, 1);
    EXPECT_EQ(board->getSelItem(), nullptr);
}

TEST_F(TutorialDriverTest, AStepThatNamesNoCellIsSkippedAndPassRectsLetTouchesThrough) {
    ASSERT_TRUE(play(951, true));
    ASSERT_TRUE(untilStep());
    mMapHelp* driver = board->help;
    EXPECT_EQ(driver->stepIndex, 2);
    EXPECT_TRUE(logged("help1: waits for a cell it does not name, skipped"));
    engine::RefPtr<mMapHelpNode> step = driver->helpNode;
    EXPECT_EQ(step->dialogText, "Pass here");

    // A touch in the pass rectangle goes on to the game's own handlers and is no click.
    struct Below : engine::TargetedTouchDelegate {
        int began = 0;
        bool onTouchBegan(engine::Touch*) override {
            ++began;
            return true;
        }
    } below;
    auto& touches = engine::Director::getInstance().getTouchDispatcher();
    // Between the driver (-1000) and the board's touch control (-129), which claims all.
    touches.addTargetedDelegate(&below, -500, true);
    tapAt(engine::Vec2(50, 50));
    EXPECT_EQ(below.began, 1);
    EXPECT_FALSE(step->isDone);
    // Elsewhere off its cell: swallowed, no click, nothing below hears it.
    tapAt(engine::Vec2(600, 900));
    EXPECT_EQ(below.began, 1);
    EXPECT_FALSE(step->isDone);
    // On its cell: the board gets it and it counts as the click.
    tapCell(1, 1);
    EXPECT_EQ(board->getSelItem(), board->getItemByPos(engine::Vec2(1, 1)));
    EXPECT_TRUE(step->isDone);
    EXPECT_EQ(below.began, 1);
    touches.removeDelegate(&below);
}

TEST_F(TutorialDriverTest, TheTutorialEndsWithTheLevelAndOnRequest) {
    ASSERT_TRUE(play(950, true));
    ASSERT_TRUE(untilStep());
    engine::RefPtr<mMapHelpNode> step = board->help->helpNode;
    board->win = true;
    frames();
    EXPECT_EQ(board->help, nullptr);
    EXPECT_EQ(step->getParent(), nullptr);

    // A headless player ends it at once and plays on.
    board->removeFromParent();
    ASSERT_TRUE(play(950, true));
    ASSERT_TRUE(untilStep());
    engine::RefPtr<mMapHelp> driver(board->help);
    step = driver->helpNode;
    driver->finish();
    EXPECT_EQ(board->help, nullptr);
    EXPECT_EQ(driver->getParent(), nullptr);
    EXPECT_EQ(step->getParent(), nullptr);
    tapCell(1, 1);
    EXPECT_EQ(board->getSelItem(), board->getItemByPos(engine::Vec2(1, 1)));
}

TEST_F(TutorialDriverTest, OnlyStoryPlaysRunTheTutorial) {
    mSave::setIntForKey("USERDATA_StageDialog", 950);
    for (int mode : {Game_Type_Challenge, Game_Type_Time}) {
        auto other = load(950, mode);
        ASSERT_TRUE(other);
        EXPECT_EQ(other->help, nullptr);
        other->startTutorial();
        EXPECT_EQ(other->help, nullptr);
    }
}

}  // namespace
