// What each booster does on the board, what it accepts and what it spends.
#include <gtest/gtest.h>

#include <algorithm>

#include "BoosterTestSupport.h"
#include "board/mMapBuff.h"
#include "board/mMapItemKinds.h"
#include "board/mMapSpecial.h"

namespace {

// Colour pieces round a little piece, a diamond, a ghost, a blocker and a key; no runs.
const Picture kMixed = {
    "12345",
    "aDgBk",
    "3451.",
};

// Each case gets a fresh board and bar, holds two of the booster, opens the picker and taps one
// cell. An accepted pick closes the picker and takes the count from 2 to 1 in both the player data
// and the slot. A refused one leaves the picker open, the count at 2 and the piece as it was.
TEST_F(BoosterTest, TargetBoostersAcceptTheirPiecesAndSpendOnlyWhenApplied) {
    struct Case {
        int booster;
        int x, y;       // the picked cell
        bool accepted;  // the picker closes and one booster is spent
        // A 0 expects the cell to be empty at once, since no frame runs between the tap and the
        // check.
        int idAfter;    // the cell's id just after the tap (-1: not checked)
    };
    const Case cases[] = {
        // 1: one hit or removal.
        {1, 0, 0, true, 0},
        {1, 0, 1, true, 0},
        {1, 1, 1, true, 0},
        {1, 2, 1, true, TileGID_ITEM_Ghost1},  // stunned, still there
        {1, 3, 1, true, TileGID_ITEM_Layer2},
        {1, 4, 1, false, TileGID_ITEM_Key},
        {1, 4, 2, false, TileGID_ITEM_Gun},
        // 2 and 6: colour and little pieces only.
        {2, 0, 0, true, -1},
        {2, 0, 1, true, -1},
        {2, 1, 1, false, TileGID_ITEM_Diamond},
        {2, 2, 1, false, TileGID_ITEM_Ghost1},
        {6, 0, 0, true, -1},
        {6, 1, 1, false, TileGID_ITEM_Diamond},
        {6, 3, 1, false, TileGID_ITEM_Layer3},
        // 4 and 5: colour and little pieces and the diamond.
        {4, 0, 0, true, 0},
        {4, 1, 1, true, 0},
        {4, 2, 1, false, TileGID_ITEM_Ghost1},
        {4, 4, 1, false, TileGID_ITEM_Key},
        {5, 1, 1, true, 0},
        {5, 3, 1, false, TileGID_ITEM_Layer3},
        {5, 4, 2, false, TileGID_ITEM_Gun},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("booster " + std::to_string(c.booster) + " at " + std::to_string(c.x) + "," +
                     std::to_string(c.y));
        // The scene keeps its own hold on both nodes, so without this the last case's bar and
        // board would stay in it beside the new ones. The bar goes first, while the board it is
        // linked to is still there.
        if (bar) bar->removeFromParent();
        if (board) board->removeFromParent();
        held(c.booster) = 2;
        build(kMixed, {c.booster, 0, 0, 0, 0, 0});
        // The picture leaves (4, 2) empty, so the gun is put there by hand for the two cases that
        // must refuse it.
        auto gun = mMapitem_Gun::createByID(TileGID_ITEM_Gun);
        board->addItemToBox(engine::Vec2(4, 2), gun.get());

        bar->pressSlot(0);
        // The piece is judged at the tap, so the picker opens in the refused cases too.
        ASSERT_NE(bar->getPicker(), nullptr);
        EXPECT_TRUE(bar->isAskShown());
        EXPECT_EQ(held(c.booster), 2) << "nothing is spent before a piece is picked";
        tap(c.x, c.y);
        EXPECT_EQ(bar->getPicker() == nullptr, c.accepted);
        EXPECT_EQ(held(c.booster), c.accepted ? 1 : 2);
        EXPECT_EQ(bar->getSlot(0)->getNum(), c.accepted ? 1 : 2);
        if (c.idAfter >= 0) {
            EXPECT_EQ(idAt(c.x, c.y), c.idAfter);
        }
        // That leaves accepted picks of 2, 5 and 6, which must have their effect still running
        // right after the tap; nothing is asserted about the flag for 1 and 4.
        if (c.accepted && c.booster != 1 && c.booster != 4) {
            EXPECT_TRUE(board->isBuffRunning);
        }
    }
}

// An accepted pick closes the picker, so each of the two hits needs its own press and spends its
// own booster: held goes 2, 1, 0. The first hit leaves the ghost's id in the cell, and only the
// second empties it.
TEST_F(BoosterTest, AHitGhostIsStunnedThenKilled) {
    build({"1g2"}, {1, 0, 0, 0, 0, 0});
    held(1) = 2;
    auto* ghost = dynamic_cast<mMapItem_Ghost*>(itemAt(1, 0));
    ASSERT_NE(ghost, nullptr);
    bar->pressSlot(0);
    tap(1, 0);
    EXPECT_TRUE(ghost->isStun());
    EXPECT_EQ(idAt(1, 0), TileGID_ITEM_Ghost1);
    bar->pressSlot(0);
    tap(1, 0);
    EXPECT_EQ(idAt(1, 0), 0);
    EXPECT_EQ(held(1), 0);
}

// The three taps are an empty cell, a point beside the grid and a point beyond its rows. The
// outside points also have to miss the description panel, where a tap would cancel the picker.
TEST_F(BoosterTest, EmptyCellsAndTouchesOffTheBoardKeepThePickerOpen) {
    build({"1.2"}, {5, 0, 0, 0, 0, 0});
    held(5) = 1;
    bar->pressSlot(0);
    tap(1, 0);
    tapAt(screenOf(-2, 0));
    tapAt(screenOf(1, -3));
    EXPECT_NE(bar->getPicker(), nullptr);
    EXPECT_EQ(held(5), 1);
}

TEST_F(BoosterTest, TheBlockStrikesTheLevelsOwnCellsOnly) {
    // A 4 by 4 level in the corner of the grid: the block round (3, 3) has four cells.
    build({"1234", "3412", "1234", "3412"}, {4, 0, 0, 0, 0, 0});
    held(4) = 1;
    bar->pressSlot(0);
    tap(3, 3);
    EXPECT_EQ(bar->getPicker(), nullptr);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(idAt(x, y) == 0, x >= 2 && y >= 2) << x << "," << y;
}

TEST_F(BoosterTest, TheBlockCracksSticksInsideAndLeavesItsBorder) {
    build({"12345", "34512", "51234", "23451", "45123"}, {4, 0, 0, 0, 0, 0});
    // The rotation picks the edge the stick walls off: 90 the right of its cell, 180 the bottom,
    // 270 the left. A left edge is kept as the right wall of the neighbour, so the stick at (1, 2)
    // shows up in cell (0, 2).
    auto stick = [&](int id, int x, int y, float r) {
        auto s = mMapSpecial::createByID(id);
        s->setRotation(r);
        EXPECT_TRUE(board->addSpecialToBox(engine::Vec2(x, y), s.get()));
    };
    stick(TileGID_SPECIAL_Stick, 2, 2, 90);          // between (2, 2) and (3, 2): inside
    stick(TileGID_SPECIAL_StickCracked, 2, 1, 180);  // between (2, 1) and (2, 2): inside
    stick(TileGID_SPECIAL_Stick, 1, 2, 270);         // between (0, 2) and (1, 2): the border
    held(4) = 1;
    bar->pressSlot(0);
    tap(2, 2);
    ASSERT_EQ(bar->getPicker(), nullptr);

    // One strike takes one stage off a stick: the whole one is now cracked and still walls its
    // edge, while the one already cracked is gone along with its stick and wall bits.
    mMapSpecial* cracked = board->getStickByPos(engine::Vec2(2, 2));
    ASSERT_NE(cracked, nullptr);
    EXPECT_EQ(cracked->specialId, TileGID_SPECIAL_StickCracked);
    EXPECT_TRUE(board->getCell(2, 2) & CELL_WALL_RIGHT);
    EXPECT_EQ(board->getStickByPos(engine::Vec2(2, 1)), nullptr);
    EXPECT_FALSE(board->getCell(2, 1) & (CELL_STICK | CELL_WALL_BELOW));
    // Cell (1, 2) is inside the block, but this stick stands on the edge shared with (0, 2), which
    // is outside, so it must not even crack.
    mMapSpecial* border = board->getStickByPos(engine::Vec2(1, 2));
    ASSERT_NE(border, nullptr);
    EXPECT_EQ(border->specialId, TileGID_SPECIAL_Stick);
    EXPECT_TRUE(board->getCell(0, 2) & CELL_WALL_RIGHT);
    // The nine pieces of the block are gone, the rest stay.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(idAt(x, y) == 0, x >= 1 && x <= 3 && y >= 1 && y <= 3) << x << "," << y;
}

TEST_F(BoosterTest, BoostersThatActAtOnceSpendOneEvenWithNothingToDo) {
    struct Case {
        int booster;
        Picture rows;
    };
    const Case cases[] = {
        {3, {"123", "231", "312"}},
        {7, {"123", "231"}},  // no little pieces
        {8, {"123", "231"}},  // no ghosts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.booster);
        if (bar) bar->removeFromParent();
        if (board) board->removeFromParent();
        build(c.rows, {c.booster, 0, 0, 0, 0, 0});
        held(c.booster) = 3;
        // Cleared so that the check after the press shows what the booster itself set: 3 and 7 ask
        // for a match check, 8 does not.
        board->needCheckDelete = false;
        bar->pressSlot(0);
        EXPECT_EQ(bar->getPicker(), nullptr);
        EXPECT_EQ(held(c.booster), 2);
        EXPECT_EQ(bar->getSlot(0)->getNum(), 2);
        if (c.booster != 3) {
            EXPECT_FALSE(board->isStable) << "the board settles again";
        }
        EXPECT_EQ(board->needCheckDelete, c.booster != 8);
    }
}

TEST_F(BoosterTest, ShuffleKeepsThePieces) {
    build({"1234", "3412", "1234", "3412"}, {3, 0, 0, 0, 0, 0});
    held(3) = 1;
    // Sorted ids compare which pieces there are and how many of each, not where they lie, so this
    // holds for any arrangement the shuffle makes.
    auto ids = [&] {
        std::vector<int> out;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) out.push_back(idAt(x, y));
        std::sort(out.begin(), out.end());
        return out;
    };
    const std::vector<int> before = ids();
    bar->pressSlot(0);
    EXPECT_EQ(ids(), before);
    EXPECT_EQ(held(3), 0);
}

TEST_F(BoosterTest, LittlePiecesGrowInPlace) {
    build({"a1b", "2c3"}, {7, 0, 0, 0, 0, 0});
    held(7) = 1;
    bar->pressSlot(0);
    // Each little piece becomes the full piece of its colour in its own cell: a1b turns into 112
    // and 2c3 into 233. No frame has run, so the cells change within the press.
    EXPECT_EQ(drawBoard(*board), (Picture{"112", "233"}));
    EXPECT_TRUE(board->needCheckDelete);
    EXPECT_EQ(held(7), 0);
}

TEST_F(BoosterTest, EveryGhostGoesWhetherStunnedOrNot) {
    build({"g1g", "2g3"}, {8, 0, 0, 0, 0, 0});
    // One ghost is stunned beforehand to show that a single press clears both states, unlike
    // booster 1, which needs two hits for a fresh ghost.
    dynamic_cast<mMapItem_Ghost*>(itemAt(2, 0))->setStun();
    held(8) = 1;
    bar->pressSlot(0);
    EXPECT_EQ(drawBoard(*board), (Picture{".1.", "2.3"}));
    EXPECT_FALSE(board->isStable);
    EXPECT_EQ(held(8), 0);
}

TEST_F(BoosterTest, ABoosterGivenByTheLevelIsSpentBeforeAHeldOne) {
    held(3) = 2;
    given(3) = 1;
    build({"123", "231"}, {3, 1, 0, 0, 0, 0});
    // The slot shows held and given together, here 2 + 1.
    EXPECT_EQ(bar->getSlot(0)->getNum(), 3);
    bar->pressSlot(0);
    EXPECT_EQ(given(3), 0);
    EXPECT_EQ(held(3), 2);
    // Held none, given one: the target booster's picker spends the given one.
    given(1) = 1;
    board->needCheckDelete = false;  // the board has settled after the shuffle
    // With none held, the given one alone must count as available, or the press would open the
    // purchase offer instead of the picker.
    bar->pressSlot(1);
    tap(0, 0);
    EXPECT_EQ(given(1), 0);
    EXPECT_EQ(held(1), 0);
}

TEST_F(BoosterTest, TheRocketIsRefusedUnspentWithoutABoss) {
    build({"123", "231"}, {9, 0, 0, 0, 0, 0});
    held(9) = 2;
    bar->pressSlot(0);
    EXPECT_EQ(held(9), 2);
    EXPECT_EQ(flying<mBulletForRocket>(), 0);
    EXPECT_FALSE(dynamic_cast<mPropNode_09*>(bar->getSlot(0))->isFiring);
    EXPECT_TRUE(played("sfx_item_9"));
    EXPECT_TRUE(logged("no boss on this level"));
    // Nor does a beaten boss take one.
    addBoss()->isDead = true;
    // The display now has a boss, so this press is refused because the boss is dead, not because
    // it is absent.
    bar->pressSlot(0);
    EXPECT_EQ(held(9), 2);
}

TEST_F(BoosterTest, TheRocketFliesOneAtATimeAndHitsTheBoss) {
    build({"123", "231"}, {9, 0, 0, 0, 0, 0});
    mMapBoss* target = addBoss();
    held(9) = 2;
    auto* rocket = dynamic_cast<mPropNode_09*>(bar->getSlot(0));
    bar->pressSlot(0);
    // The booster is spent at launch, not when the rocket lands.
    EXPECT_EQ(held(9), 1);
    EXPECT_TRUE(rocket->isFiring);
    EXPECT_EQ(flying<mBulletForRocket>(), 1);
    bar->pressSlot(0);  // under way: nothing happens
    EXPECT_EQ(held(9), 1);
    EXPECT_EQ(flying<mBulletForRocket>(), 1);
    step(2.0f);
    // Exactly one rocket's worth of life is gone, so the press made during the flight added no
    // second hit.
    EXPECT_FLOAT_EQ(target->getBossLife(), mMapBoss::kFullLife - mBulletForRocket::kLifeTaken);
    EXPECT_FALSE(rocket->isFiring);
    EXPECT_EQ(flying<mBulletForRocket>(), 0);
    bar->pressSlot(0);
    EXPECT_EQ(held(9), 0);
}

// The board starts with 0 moves, so the final count is just what the booster added. The
// out-of-moves flags are set by hand and must outlast the launch, being cleared only once the last
// projectile is done.
TEST_F(BoosterTest, ExtraMovesAddExactlySixAndClearTheOutOfMovesFlags) {
    build({"123", "231"}, {0, 0, 0, 0, 0, 10}, false, 0);
    held(10) = 1;
    hud->setStepOver(true);
    hud->setStep_ShowOver(true);
    auto* extra = dynamic_cast<mPropNode_10*>(bar->getSlot(5));
    bar->pressSlot(5);
    EXPECT_EQ(held(10), 0);
    EXPECT_TRUE(bar->isAddingMoves());
    bar->pressSlot(5);  // still launching: nothing happens
    step(0.3f);
    EXPECT_TRUE(extra->isFiring);
    // About 0.7 s after the press the launch is over and all the projectiles are in the air, none
    // of them finished.
    step(0.4f);
    EXPECT_FALSE(extra->isFiring);
    EXPECT_FALSE(bar->isAddingMoves());
    EXPECT_EQ(flying<mBulletForAddStep>(), mPropNode_10::kBullets);
    EXPECT_TRUE(hud->getStepOver()) << "cleared only when the last one is done";
    step(3.0f);
    EXPECT_EQ(hud->getStep(), 6);
    EXPECT_EQ(flying<mBulletForAddStep>(), 0);
    EXPECT_FALSE(hud->getStepOver());
    EXPECT_FALSE(hud->getStep_ShowOver());
}

TEST_F(BoosterTest, ASecondUseOfExtraMovesKeepsTheFirstUsesProjectiles) {
    build({"123", "231"}, {0, 0, 0, 0, 0, 10}, false, 0);
    auto* extra = dynamic_cast<mPropNode_10*>(bar->getSlot(5));
    held(10) = 1;
    bar->pressSlot(5);
    step(0.7f);  // launched, none arrived yet
    // A press during the launch is ignored, so the second use counts only if the first has
    // finished launching.
    ASSERT_FALSE(extra->isFiring);
    held(10) = 1;
    bar->pressSlot(5);
    EXPECT_EQ(held(10), 0);
    // The first use's projectiles are now about 1.4 s old and the second's about 0.7 s, so both
    // sets must still be listed.
    step(0.7f);
    // The first use's six still fly (none can be done before 1.6 s), with the second's.
    EXPECT_EQ(extra->bullets.size(), 2u * mPropNode_10::kBullets);
    step(3.0f);
    // Six from each use: had the second replaced the first's projectiles, moves would be missing
    // here.
    EXPECT_EQ(hud->getStep(), 12);
    EXPECT_TRUE(extra->bullets.empty());
    EXPECT_EQ(flying<mBulletForAddStep>(), 0);
}

}  // namespace
