// Every shipped tutorial can be played through by doing what its steps show: a click step
// by a tap on its cell (or anywhere), a swap step by tapping its two cells, a step that
// lets touches through by playing a move, a step that waits for the board by waiting.
#include <gtest/gtest.h>

#include <array>

#include "TutorialTestSupport.h"
#include "board/DialogueLines.h"
#include "board/LevelStoryText.h"
#include "board/ShippedLevels.h"
#include "play/mGameUI.h"

namespace {

// The level scene's own display, so a boss hurt by a match tells the tutorial.
class PlayHost : public RecordingBoardHost {
public:
    engine::RefPtr<BoardHud> createHud(int gameType) override {
        return mGameUI::createByType(static_cast<Game_Type>(gameType));
    }
};

class TutorialLevelsTest : public StoryScriptTest {
protected:
    void SetUp() override {
        StoryScriptTest::SetUp();
        engine::FileUtils::getInstance().setResourceRoots(
            {PAVIX_GENERATED_ASSETS, PAVIX_SOURCE_ASSETS});
        playHost.flyLayer = flyLayer.get();
        setBoardHost(&playHost);
    }
    void TearDown() override {
        leave();
        setBoardHost(&host);
        StoryScriptTest::TearDown();
    }
    // The level with its display in the scene too, as the level scene has them: the boss
    // lives in the display and lets go of its pictures when it leaves.
    mMapBase* enter(int level) {
        leave();
        if (!play(level, true)) return nullptr;
        if (board->gameUI) scene->addChild(board->gameUI.get(), 2);
        return board.get();
    }
    void leave() {
        if (!board) return;
        if (board->gameUI) board->gameUI->removeFromParent();
        board->removeFromParent();
        board.reset();
    }
    PlayHost playHost;
    int idAt(int x, int y) const {
        const int id = static_cast<int>(board->getCell(x, y) & CELL_ITEM_MASK);
        return id >= 1 && id <= 12 ? id : 0;
    }
    bool inRun(const std::array<int, 121>& ids, int x, int y) const {
        const auto at = [&](int cx, int cy) {
            return cx < 0 || cy < 0 || cx > 10 || cy > 10 ? 0 : ids[cx * 11 + cy];
        };
        const int id = at(x, y);
        if (!id) return false;
        int across = 1, down = 1;
        for (int c = x - 1; at(c, y) == id; --c) ++across;
        for (int c = x + 1; at(c, y) == id; ++c) ++across;
        for (int r = y - 1; at(x, r) == id; --r) ++down;
        for (int r = y + 1; at(x, r) == id; ++r) ++down;
        return across >= 3 || down >= 3;
    }
    // Taps the two cells of the first allowed swap that makes a run.
    bool playAMove() {
        std::array<int, 121> ids{};
        for (int x = 0; x < board->columns(); ++x)
            for (int y = 0; y < board->rows(); ++y) ids[x * 11 + y] = idAt(x, y);
        for (int x = 0; x < board->columns(); ++x) {
            for (int y = 0; y < board->rows(); ++y) {
                for (auto [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
                    const int tx = x + dx, ty = y + dy;
                    if (!ids[x * 11 + y] || !board->isInMap(tx, ty) || !ids[tx * 11 + ty]) continue;
                    if (!board->canSwap(engine::Vec2(x, y), engine::Vec2(tx, ty))) continue;
                    std::swap(ids[x * 11 + y], ids[tx * 11 + ty]);
                    const bool run = inRun(ids, x, y) || inRun(ids, tx, ty);
                    std::swap(ids[x * 11 + y], ids[tx * 11 + ty]);
                    if (!run) continue;
                    board->setSelItem(nullptr);
                    tapCell(x, y);
                    tapCell(tx, ty);
                    return board->isSwapping;
                }
            }
        }
        return false;
    }
    // Does what the step shows; false when it cannot be done.
    bool act(mMapHelpNode& step) {
        const std::size_t cells = step.boardRects.size() / 2;
        const auto middle = [&](std::size_t i) {
            return step.boardRects[2 * i] + step.boardRects[2 * i + 1] * 0.5f;
        };
        if (step.targetKind == HELP_TARGET_CLICK) {
            tapAt(cells ? middle(0) : engine::Vec2(320, 480));
            return step.isDone;
        }
        if (cells == 2) {
            board->setSelItem(nullptr);
            tapAt(middle(0));
            tapAt(middle(1));
            return board->isSwapping;
        }
        // Touches pass to the game: play on (the boss's shots may hold a move back a while).
        if (!step.passRects.empty()) playAMove();
        return true;
    }
};

TEST_F(TutorialLevelsTest, EveryShippedTutorialCanBePlayedThrough) {
    int tutorials = 0;
    for (int level : shippedLevelNumbers(std::string(PAVIX_SOURCE_ASSETS) + "/image/stage")) {
        if (level >= 400) continue;
        SCOPED_TRACE("level " + std::to_string(level));
        ASSERT_TRUE(enter(level));
        if (!board->help) continue;
        ++tutorials;
        int written = 0;
        while (!levelStoryText(board.get(), "help" + std::to_string(written + 1)).empty())
            ++written;
        int shown = 0;
        for (int frame = 0; board->help && frame < 60 * 120; ++frame) {
            mMapHelp* driver = board->help;
            if (driver->helpNode) shown = driver->stepIndex;
            if (board->isStable && driver->helpNode && !driver->helpNode->isDone &&
                frame % 30 == 0) {
                engine::RefPtr<mMapHelpNode> step = driver->helpNode;
                SCOPED_TRACE("step " + std::to_string(driver->stepIndex));
                BaseDialog* box = step->getDialogBox();
                ASSERT_TRUE(box && box->getText());
                EXPECT_LE(box->getText()->getContentSize().height, box->getTextRect().size.height)
                    << step->dialogText << " does not fit its box";
                ASSERT_TRUE(act(*step)) << step->dialogText;
            }
            frames();
        }
        // Over: run out of steps, or the level won during the last, free-play step.
        EXPECT_EQ(board->help, nullptr) << "stuck at step " << shown;
        EXPECT_EQ(shown, written);
        EXPECT_FALSE(board->gameUI->getStepOver());
    }
    EXPECT_GE(tutorials, 12);
}

TEST_F(TutorialLevelsTest, EveryShippedStoryLineFitsItsBox) {
    int lines = 0;
    for (int level : shippedLevelNumbers(std::string(PAVIX_SOURCE_ASSETS) + "/image/stage")) {
        if (level >= 400) continue;
        SCOPED_TRACE("level " + std::to_string(level));
        ASSERT_TRUE(enter(level));
        auto overlay = mMapDialogNode::create();
        for (int n = 1;; ++n) {
            const std::string text = levelStoryText(board.get(), "dialog" + std::to_string(n));
            if (text.empty()) break;
            const auto line = DialogueLines::parseLine(text, n);
            ASSERT_TRUE(line) << text;
            overlay->setDialog(line->face, line->side, line->joined);
            overlay->makeIt();
            BaseDialog* box = overlay->boxOf(line->side);
            box->setOver();
            EXPECT_LE(box->getText()->getContentSize().height, box->getTextRect().size.height)
                << line->joined;
            ++lines;
        }
    }
    EXPECT_GE(lines, 10);
}

}  // namespace
