// The turn cycle, played through the board's touch control frame by frame: swaps that
// form nothing go back for free, the move is spent at the first wave, waves come at least
// 0.1 s apart with a rising combo sound, and the hint waits for five idle seconds.
#include <gtest/gtest.h>

#include "BoardPicture.h"
#include "board/BoardDriver.h"
#include "engine/scene/Director.h"

namespace {

class TipHost : public RecordingBoardHost {
public:
    bool isTipOn() const override { return tipOn; }
    bool tipOn = true;
};

// No run on the board; the one possible move is (3, 3) with (4, 3), which lines up three
// pieces 1 in row 3. (1, 1) with (2, 1) forms nothing.
const Picture kOneMove = {"#######", "#12345#", "#23451#", "#11312#", "#######"};

class TurnCycleTest : public AudioBoardTest {
protected:
    void SetUp() override {
        AudioBoardTest::SetUp();
        setBoardHost(&tips);
        tips.flyLayer = flyLayer.get();
    }
    void TearDown() override {
        if (board) board->removeFromParent();
        board.reset();
        AudioBoardTest::TearDown();
    }
    mMapBase& start(const Picture& p, int mode = Game_Type_Story,
                    std::vector<_SingelTarget> targets = {}) {
        board = makePictureBoard(p, 10, mode, std::move(targets));
        scene->addChild(board.get(), 1);
        frames(2);  // the first frames settle the board
        return *board;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::getInstance().step(1.0f / 60);
    }
    void tap(int x, int y) { tapAt(onScreen(*board, x, y)); }
    int steps() const { return board->gameUI->getStep(); }

    TipHost tips;
    engine::RefPtr<mMapBase> board;
};

}  // namespace

TEST_F(TurnCycleTest, ASwapThatFormsNothingGoesBackAndCostsNoMove) {
    mMapBase& b = start(kOneMove);
    ASSERT_TRUE(b.isStable);
    const Picture before = drawBoard(b);
    mMapItem* first = b.getItemByPos(engine::Vec2(1, 1));
    tap(1, 1);
    EXPECT_EQ(b.getSelItem(), first);
    tap(2, 1);
    EXPECT_TRUE(b.isSwapping);
    EXPECT_FALSE(b.isStable);
    EXPECT_EQ(b.getCell(1, 1) & CELL_ID_MASK, 2u);  // the grid changes when the swap starts
    for (int i = 0; i < 240 && !b.isStable; ++i) frames(1);
    EXPECT_TRUE(b.isStable);
    EXPECT_EQ(drawBoard(b), before);
    EXPECT_EQ(first->getPos(), engine::Vec2(1, 1));
    EXPECT_EQ(steps(), 30);
    EXPECT_EQ(b.comboCount, 0);
    EXPECT_EQ(BoardDriver::consistencyFault(b), "");
}

TEST_F(TurnCycleTest, TheMoveIsSpentWhenTheFirstWaveRuns) {
    mMapBase& b = start(kOneMove);
    tap(3, 3);
    tap(4, 3);
    ASSERT_TRUE(b.isSwapping);
    int spentAt = -1, waveAt = -1;
    for (int i = 0; i < 600 && !(b.isStable && spentAt >= 0); ++i) {
        const bool swapping = b.isSwapping;
        frames(1);
        if (swapping && b.isSwapping) {
            EXPECT_EQ(steps(), 30) << "frame " << i;
        }
        if (spentAt < 0 && steps() == 29) spentAt = i;
        if (waveAt < 0 && b.comboCount == 1) waveAt = i;
    }
    EXPECT_GE(spentAt, 1);
    EXPECT_EQ(spentAt, waveAt);
    EXPECT_EQ(steps(), 29);
    EXPECT_TRUE(b.isStable);
    EXPECT_EQ(BoardDriver::consistencyFault(b), "");
    // The three pieces 1 scored 50 each.
    EXPECT_EQ(b.score, 150);
}

TEST_F(TurnCycleTest, WavesWaitTheirDelayAndTheComboSoundStopsRisingAtFive) {
    board = makePictureBoard({"#######", "#.....#", "#.....#", "#######"});
    mMapBase& b = *board;
    for (int wave = 0; wave < 6; ++wave) {
        for (int x = 1; x <= 3; ++x) {
            auto piece = mMapItem::createByID(1 + wave % 6);
            b.addItemToBox(engine::Vec2(x, 1), piece.get());
        }
        b.needCheckDelete = true;
        EXPECT_TRUE(b.checkDelete());
        EXPECT_FLOAT_EQ(b.removeDelay, 0.1f);
        // Another wave is due at once but waits for the delay, and keeps its flag.
        b.needCheckDelete = true;
        EXPECT_TRUE(b.checkDelete());
        EXPECT_TRUE(b.needCheckDelete);
        b.removeDelay = 0;
    }
    std::vector<std::string> combos;
    for (const std::string& e : effects())
        if (e.find("sfx_spirit_3_") != std::string::npos) combos.push_back(e);
    ASSERT_EQ(combos.size(), 6u);
    const char* expected[] = {"_1.", "_2.", "_3.", "_4.", "_5.", "_5."};
    for (int i = 0; i < 6; ++i)
        EXPECT_NE(combos[i].find(expected[i]), std::string::npos) << combos[i];
    // A wave that finds nothing answers false and clears its flag.
    b.needCheckDelete = true;
    EXPECT_FALSE(b.checkDelete());
    EXPECT_FALSE(b.needCheckDelete);
}

TEST_F(TurnCycleTest, TheHintShowsAfterFiveIdleSecondsOnlyWithTipsOn) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "tips on" : "tips off");
        tips.tipOn = on;
        logText.clear();
        if (board) board->removeFromParent();
        mMapBase& b = start(kOneMove);
        frames(60 * 4);
        EXPECT_FALSE(logged("points count"));
        frames(60 * 1 + 2);
        EXPECT_EQ(logged("points count 3"), on);
        // The hint names the two pieces 1 of the row and the piece 1 that would move in.
        int shining = 0;
        for (const auto& node : b.itemBox->getChildren())
            shining += static_cast<mMapItem*>(node.get())->shineSprite ? 1 : 0;
        EXPECT_EQ(shining, on ? 3 : 0);
    }
}

TEST_F(TurnCycleTest, TapsAndDragsSelectAndSwapAsTheWallsAllow) {
    mMapBase& b = start(kOneMove);
    auto& touches = engine::Director::getInstance().getTouchDispatcher();
    const auto at = [this](int x, int y) {
        return board->convertToWorldSpace(board->cellCentre(engine::Vec2(x, y)));
    };
    // A second tap on the selected piece only deselects it.
    tap(2, 2);
    tap(2, 2);
    EXPECT_EQ(b.getSelItem(), nullptr);
    // A diagonal tap moves the selection; a tap across a wall selects the neighbour instead.
    tap(2, 2);
    tap(3, 1);
    EXPECT_EQ(b.getSelItem(), b.getItemByPos(engine::Vec2(3, 1)));
    b.addCellBits(3, 1, CELL_WALL_RIGHT);
    tap(4, 1);
    EXPECT_FALSE(b.isSwapping);
    EXPECT_EQ(b.getSelItem(), b.getItemByPos(engine::Vec2(4, 1)));
    // A locked neighbour is no target, and cannot be selected.
    b.addCellBits(4, 2, CELL_LOCKED);
    tap(4, 2);
    EXPECT_FALSE(b.isSwapping);
    EXPECT_EQ(b.getSelItem(), nullptr);
    b.clearCellBits(4, 2, CELL_LOCKED);
    b.clearCellBits(3, 1, CELL_WALL_RIGHT);
    // A drag onto a diagonal keeps the selection; onto a side neighbour it swaps, silently.
    audio->calls.clear();
    touches.touchBegan(++touchId, at(1, 1));
    EXPECT_EQ(b.getSelItem(), b.getItemByPos(engine::Vec2(1, 1)));
    const std::size_t selectSounds = effects().size();
    touches.touchMoved(touchId, at(2, 2));
    EXPECT_NE(b.getSelItem(), nullptr);
    touches.touchMoved(touchId, at(2, 1));
    touches.touchEnded(touchId, at(2, 1));
    EXPECT_TRUE(b.isSwapping);
    EXPECT_EQ(b.getSelItem(), nullptr);
    EXPECT_EQ(effects().size(), selectSounds);
    EXPECT_EQ(b.swapItemA.get(), b.getItemByPos(engine::Vec2(1, 1)));  // the touched piece
    // While the swap is checked, touches do nothing.
    tap(4, 1);
    EXPECT_EQ(b.getSelItem(), nullptr);
}

TEST_F(TurnCycleTest, ASelectedPieceThatLeavesTheBoardIsLetGo) {
    mMapBase& b = start(kOneMove);
    tap(1, 1);
    engine::RefPtr<mMapItem> selected(b.getSelItem());
    ASSERT_TRUE(selected);
    b.removeItem_pre(selected.get(), false);
    frames(1);
    EXPECT_EQ(b.getSelItem(), nullptr);
    EXPECT_EQ(selected->getParent(), nullptr);
    // The id field names only the piece that stands in the cell.
    EXPECT_EQ(b.getCell(1, 1) & (CELL_ID_MASK | CELL_OCCUPIED), 0u);
}

TEST_F(TurnCycleTest, ALevelThatEndsDuringATurnNeverTouchesItsPiecesAgain) {
    // The timed clock runs out while a swap slides and another piece is selected: the
    // board stops its turn at once (no check, no swap back, no move spent), and the
    // pieces it holds go with it when the level scene drops it.
    mMapBase& b = start(kOneMove, Game_Type_Time);
    tap(3, 3);
    tap(4, 3);
    ASSERT_TRUE(b.isSwapping);
    b.win = true;
    b.setSelItem(b.getItemByPos(engine::Vec2(1, 1)));
    frames(60);
    EXPECT_TRUE(b.isSwapping);
    EXPECT_EQ(steps(), 30);
    tap(2, 1);  // touches are refused once the level is won
    EXPECT_FALSE(b.getSelItem() == nullptr);
    board->removeFromParent();
    board.reset();
    frames(2);
}

TEST_F(TurnCycleTest, ASwappedPieceTakenDuringTheSlideIsNotSwappedBack) {
    // A shot takes the touched piece (a target, so it flies off) while the swap slides:
    // there is nothing to test or swap back, and the other piece keeps its new cell.
    mMapBase& b = start(kOneMove, Game_Type_Story, {{2, 5}});
    tap(1, 1);
    tap(2, 1);
    ASSERT_TRUE(b.isSwapping);
    engine::RefPtr<mMapItem> touched = b.swapItemA, selected = b.swapItemB;
    ASSERT_EQ(touched->index, 2);
    frames(3);
    b.removeItem_pre(touched.get(), false);
    ASSERT_TRUE(touched->isFlying);
    for (int i = 0; i < 600 && !(b.isStable && !b.isMoving()); ++i) frames(1);
    EXPECT_TRUE(b.isStable);
    EXPECT_FALSE(b.isSwapping);
    EXPECT_EQ(selected->getPos(), engine::Vec2(2, 1));
    EXPECT_EQ(b.getCell(2, 1) & CELL_ID_MASK, 1u);
    EXPECT_EQ(steps(), 30);
    EXPECT_EQ(BoardDriver::consistencyFault(b), "");
}
