// The story conversation before play: lines shown one at a time in the upper or lower box,
// a tap finishing the typing and the next tap moving on, the board standing still meanwhile,
// and the conversation remembered so it plays once.
#include <gtest/gtest.h>

#include "TutorialTestSupport.h"

namespace {

class DialogueStoryTest : public StoryScriptTest {};

TEST_F(DialogueStoryTest, LinesPlayInTheirBoxesAndEachTapFinishesOrMovesOn) {
    ASSERT_TRUE(play(950, false));
    ASSERT_TRUE(board->dialog);
    EXPECT_EQ(board->help, nullptr);  // the tutorial waits for the conversation
    frames();
    engine::RefPtr<mMapDialogNode> overlay = board->dialog->node;
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getParent(), scene.get());
    EXPECT_EQ(overlay->getTouchPriority(), mMapDialogNode::kTouchPriority);
    EXPECT_EQ(overlay->getLocalZOrder(), mMapDialog::kOverlayZ);
    EXPECT_EQ(overlay->getOpacity(), 200);

    // Line 1, side 1: the upper box grows in and types its text.
    BaseDialog* upper = overlay->upperBox.get();
    BaseDialog* lower = overlay->lowerBox.get();
    EXPECT_TRUE(upper->isVisible());
    EXPECT_FALSE(lower->isVisible());
    EXPECT_EQ(upper->getText()->getFullText(), "Rosy:Hello up there");
    EXPECT_EQ(upper->getFaceNumber(), 2);
    EXPECT_EQ(upper->getPosition(), engine::Vec2(320, 680));
    EXPECT_LT(upper->getScale(), 1.0f);
    frames(10);
    EXPECT_FLOAT_EQ(upper->getScale(), 1.0f);
    EXPECT_FALSE(upper->isOver());

    // A tap while it types shows it all; the board saw nothing of it.
    tapCell(3, 2);
    EXPECT_TRUE(upper->isOver());
    EXPECT_EQ(board->getSelItem(), nullptr);
    frames(3);
    EXPECT_EQ(upper->getText()->getFullText(), "Rosy:Hello up there");

    // The next tap moves on; the broken line 2 is skipped with a log line.
    tapCell(3, 2);
    frames(2);
    EXPECT_TRUE(logged("dialog2: \"a broken line\""));
    EXPECT_TRUE(lower->isVisible());
    EXPECT_TRUE(upper->isVisible());  // both boxes stay once shown
    EXPECT_EQ(lower->getText()->getFullText(), "Leaf:Hi from below");
    EXPECT_EQ(lower->getPosition(), engine::Vec2(320, 280));
    EXPECT_FLOAT_EQ(lower->getScale(), 1.0f);  // the lower box simply appears

    // Side 3 keeps the lower box where the last line put it, and flips the face.
    tapAt(engine::Vec2(5, 5));
    tapAt(engine::Vec2(5, 5));
    frames(2);
    EXPECT_EQ(lower->getText()->getFullText(), "Amber:Same place as before");
    EXPECT_EQ(lower->getPosition(), engine::Vec2(320, 280));
    frames(30);
    EXPECT_EQ(lower->getFaceNumber(), 4);

    // While it talks the board stands still: no settle, no tutorial, no marker.
    EXPECT_FALSE(board->isStable);
    EXPECT_EQ(mSave::getIntForKey("USERDATA_StageDialog"), 0);

    tapAt(engine::Vec2(5, 5));
    tapAt(engine::Vec2(5, 5));
    frames(2);
    EXPECT_FALSE(board->dialog);
    EXPECT_EQ(overlay->getParent(), nullptr);
    EXPECT_EQ(mSave::getIntForKey("USERDATA_StageDialog"), 950);
    ASSERT_NE(board->help, nullptr);  // the tutorial starts when the talk ends
    EXPECT_TRUE(untilStep());
}

TEST_F(DialogueStoryTest, PlaysOncePerLevelAndNotForLowerLevels) {
    ASSERT_TRUE(play(950, false));
    frames();
    ASSERT_TRUE(board->dialog);
    board->dialog->finish();
    EXPECT_FALSE(board->dialog);
    EXPECT_EQ(mSave::getIntForKey("USERDATA_StageDialog"), 950);
    // A flush commits it to the settings store.
    mSave::flush();
    EXPECT_EQ(mSave::getIntForKey("USERDATA_StageDialog"), 950);
    board->removeFromParent();

    for (int level : {950, 8}) {
        SCOPED_TRACE(level);
        auto again = load(level);
        ASSERT_TRUE(again);
        EXPECT_FALSE(again->dialog);
    }
    auto next = load(951);
    ASSERT_TRUE(next);
    EXPECT_TRUE(next->dialog);
}

TEST_F(DialogueStoryTest, AConversationLeftHalfwayPlaysAgain) {
    ASSERT_TRUE(play(950, false));
    frames();
    tapAt(engine::Vec2(5, 5));
    tapAt(engine::Vec2(5, 5));
    frames(2);
    ASSERT_TRUE(board->dialog);
    EXPECT_EQ(board->dialog->step, 3);
    board->removeFromParent();
    EXPECT_EQ(mSave::getIntForKey("USERDATA_StageDialog"), 0);
    auto again = load(950);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->dialog);
}

TEST_F(DialogueStoryTest, ABrokenOnlyLineEndsTheTalkAndTheTutorialFollows) {
    // Fixture level 8's only line has three fields: it is skipped, the talk ends at once and
    // the level's tutorial starts in the same frame (its one step is broken too, so it ends).
    ASSERT_TRUE(play(8, false));
    ASSERT_TRUE(board->dialog);
    frames();
    EXPECT_FALSE(board->dialog);
    EXPECT_TRUE(logged("has 3 of 4 fields, skipped"));
    EXPECT_EQ(mSave::getIntForKey("USERDATA_StageDialog"), 8);
    EXPECT_TRUE(logged("mMapHelp::isHaveHelp(this)"));
    EXPECT_TRUE(logged("help1: waits for a cell it does not name, skipped"));
}

}  // namespace
