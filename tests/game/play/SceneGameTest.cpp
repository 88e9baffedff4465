// The level scene: the board of the level with its display, background and fly layer, and
// a frame of it drawn headless. Set PAVIX_SCREENSHOT_DIR to keep the picture ("hud.png").
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "PlayTestSupport.h"
#include "board/mMapBase.h"
#include "board/mMapProps.h"
#include "engine/render/Renderer.h"
#include "play/SceneGame.h"

namespace {

using playtest::PlayTest;

// Adds nothing to PlayTest, so each test here starts with a fresh director, restored player data
// and the same generator seed.
class SceneGameTest : public PlayTest {};

TEST_F(SceneGameTest, BackgroundPictureOfEachChapter) {
    struct Case {
        int level, picture;
    };
    // The level is turned into a chapter of twelve with integer division before the lookup. Level
    // 12 gives 11 / 12 + 1 = 1 and level 13 gives 12 / 12 + 1 = 2, so the picture changes between
    // them. Level 0 gives -1 / 12 = 0, as C++ rounds toward zero, and so still lands in chapter 1.
    // Level 192 is the last of chapter 16.
    const Case cases[] = {{0, 3}, {1, 3}, {12, 3}, {13, 5}, {30, 1}, {40, 4}, {192, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(SceneGame::getBgIdByMapId((c.level - 1) / 12 + 1), c.picture) << c.level;
    }
    // Ids on either side of the chapters 1 to 16 fall back to picture 1.
    EXPECT_EQ(SceneGame::getBgIdByMapId(0), 1);
    EXPECT_EQ(SceneGame::getBgIdByMapId(17), 1);
}

TEST_F(SceneGameTest, AStoryLevelStandsBetweenBackgroundAndFlyLayer) {
    // Chosen before the scene is created, because create() takes only the mode; the display's
    // level below shows the number arriving.
    mData::m_CurSelLevel = 6;
    auto game = SceneGame::create(Game_Type_Story);
    ASSERT_TRUE(game);
    mMapBase* board = game->getBoard();
    ASSERT_NE(board, nullptr) << logText;
    // The board holds its display under another type, so the cast is needed to reach getLevel().
    auto* hud = dynamic_cast<mGameUI*>(board->gameUI.get());
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(board->getParent(), game.get());
    EXPECT_EQ(board->getLocalZOrder(), 1);
    EXPECT_EQ(hud->getParent(), game.get());
    EXPECT_EQ(hud->getLocalZOrder(), 2);
    EXPECT_EQ(hud->getLevel(), 6);
    ASSERT_NE(game->getBackground(), nullptr);
    // The stacking order is background -2, board 1, display 2, fly layer 3. Whatever flies is
    // therefore drawn over both the board and the display.
    EXPECT_EQ(game->getBackground()->getLocalZOrder(), -2);
    ASSERT_NE(SceneGame::getItemFlyLayer(), nullptr);
    EXPECT_EQ(SceneGame::getItemFlyLayer()->getLocalZOrder(), 3);
    // The board finds the fly layer through its host, so both ways must lead to the same node
    // while the scene exists.
    EXPECT_EQ(boardHost().getItemFlyLayer(), SceneGame::getItemFlyLayer());
    EXPECT_EQ(mData::m_lastSelct, 6);
    // The board may be shrunk to fit but not enlarged, and a scale of 0 would make it vanish.
    EXPECT_LE(game->getBoardScale(), 1.f);
    EXPECT_GT(game->getBoardScale(), 0.f);

    // Once the level scene has gone, the board is hosted headless again.
    game.reset();
    // The static accessor must not keep pointing at a layer whose scene has been released. The raw
    // pointers board and hud came from that scene too, so they are not used after the reset.
    EXPECT_EQ(SceneGame::getItemFlyLayer(), nullptr);
    EXPECT_EQ(boardHost().getItemFlyLayer(), nullptr);
}

TEST_F(SceneGameTest, ATimedLevelPlaysOneOfTheFiveBoards) {
    auto game = SceneGame::create(Game_Type_Time);
    ASSERT_TRUE(game);
    ASSERT_NE(game->getBoard(), nullptr) << logText;
    // Checked as a range, 400 to 404, so the test does not depend on which board the seeded
    // generator picks.
    EXPECT_GE(game->getBoard()->level, 400);
    EXPECT_LE(game->getBoard()->level, 404);
    // A timed board is held to a tighter limit than the 1.0 allowed for the story level.
    EXPECT_LE(game->getBoardScale(), 0.9f);
}

TEST_F(SceneGameTest, TheDisplayDrawsOverALoadedBoardInEachMode) {
    struct Case {
        Game_Type mode;
        const char* file;
    };
    const Case cases[] = {{Game_Type_Story, "hud.png"},
                          {Game_Type_Challenge, "hud_challenge.png"},
                          {Game_Type_Time, "hud_timed.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Set before startLevel, so the count is already there when the level and its slots are
        // built.
        mData::m_zPropNum[0] = 3;
        // Thirty frames give the level half a second of running before the picture is taken.
        auto* hud = startLevel(c.mode, 6, 30);
        ASSERT_NE(hud, nullptr);

        // The target has the size of the design space, which makes one design unit one pixel and
        // lets the checks below use design coordinates.
        auto renderer = engine::Renderer::createOffscreen(640, 960);
        ASSERT_TRUE(renderer);
        renderer->beginFrame();
        engine::Director::getInstance().drawScene(*renderer);
        renderer->endFrame();
        if (const char* dir = std::getenv("PAVIX_SCREENSHOT_DIR")) {
            EXPECT_TRUE(renderer->saveToPNG(std::string(dir) + "/" + c.file));
        }
        // Design (x, y) is pixel (x, 960 - y): the top panel and the bottom panel are drawn,
        // and the first booster slot's picture sits where the layout puts it (not timed).
        auto opaque = [&](float x, float y) {
            // Any alpha above 0 counts as drawn; the colour is not compared, so new artwork does
            // not break the test.
            return renderer->readPixel(static_cast<int>(x), static_cast<int>(960 - y)).a > 0;
        };
        // Design height 940 is pixel row 20, near the top edge; the next check reads row 940, near
        // the bottom.
        EXPECT_TRUE(opaque(320, 960 - 20));
        EXPECT_TRUE(opaque(320, 20));
        if (c.mode != Game_Type_Time) {
            // The point is given in the slot's own coordinates and converted, so it follows the
            // slot if the layout moves or scales it.
            const engine::Vec2 slot = hud->getSlot(0)->convertToWorldSpace(engine::Vec2(48, 48));
            EXPECT_TRUE(opaque(slot.x, slot.y));
        }
    }
}

TEST_F(SceneGameTest, TheMovesStayOpenWhileTheExtraMovesAreLaunched) {
    auto* hud = startLevel(Game_Type_Story);
    ASSERT_NE(hud, nullptr);
    mMapProps* bar = mMapProps::getInstance();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(hud->isAddingMoves());
    // The stock index and the slot number are separate numberings: entry 9 is filled, slot 5 is
    // pressed.
    mData::m_zPropNum[9] = 1;
    bar->pressSlot(5);
    // The board asks the display, which asks the bar.
    EXPECT_TRUE(hud->isAddingMoves());
    // One second of frames is enough for the launch to finish and the flag to drop by itself.
    step(1 / 60.f, 60);
    EXPECT_FALSE(hud->isAddingMoves());
}

}  // namespace

namespace {

using playtest::PlayTest;

class PauseLevelTest : public PlayTest {};

TEST_F(PauseLevelTest, TheTimedClockStandsStillWhilePaused) {
    auto* hud = startLevel(Game_Type_Time, 1, 60);
    ASSERT_NE(hud, nullptr);
    const float running = hud->getClockLeft();
    // After 60 frames, one second, the clock must already be below 100; otherwise the standstill
    // checked next would prove nothing.
    ASSERT_LT(running, 100.f);  // the board's step drives the display's

    hud->onPause();
    step(1 / 60.f, 120);
    EXPECT_FLOAT_EQ(hud->getClockLeft(), running);
    // Read when the pause has already lasted two seconds, so the icon is compared with itself
    // inside the pause.
    const float angle = hud->getClockIcon()->getRotation();
    step(1 / 60.f, 7);
    EXPECT_FLOAT_EQ(hud->getClockIcon()->getRotation(), angle);

    hud->onResume();
    step(1 / 60.f, 60);
    // A second of running must take off more than half a second, which leaves room for frame
    // rounding but not for a clock that barely moves.
    EXPECT_LT(hud->getClockLeft(), running - 0.5f);
}

TEST_F(PauseLevelTest, TheMascotKeepsIdlingWhileTheLevelIsPaused) {
    auto* hud = startLevel(Game_Type_Story);
    ASSERT_NE(hud, nullptr);
    auto* girl = dynamic_cast<mMapGirl*>(hud->getGirl());
    ASSERT_NE(girl, nullptr);
    ASSERT_NE(girl->getArmature(), nullptr);
    hud->onPause();
    // Taken after onPause, so the change seen ten frames later can only have happened during the
    // pause. The check needs the animation not to be back on the same frame index by then.
    const int frame = girl->getArmature()->getAnimation()->getCurrentFrameIndex();
    step(1 / 60.f, 10);
    EXPECT_NE(girl->getArmature()->getAnimation()->getCurrentFrameIndex(), frame);
    hud->onResume();
}

}  // namespace
