// Gravity and refill on boards drawn as pictures: straight falls through holes onto
// pieces, locks and walls, diagonal slides past obstacles, spawners that never make a run
// and never fill a cell that is still taken.
#include <gtest/gtest.h>

#include "BoardPicture.h"
#include "board/BoardDriver.h"
#include "engine/actions/Actions.h"

namespace {

class GravityTest : public BoardTest {
protected:
    mMapBase& build(const Picture& p) {
        board = makePictureBoard(p);
        return *board;
    }
    int pieces() const {
        int n = 0;
        for (const auto& node : board->itemBox->getChildren())
            n += static_cast<mMapItem*>(node.get())->isCollected ? 0 : 1;
        return n;
    }
    engine::RefPtr<mMapBase> board;
};

}  // namespace

TEST_F(GravityTest, PiecesSettleAsThePicturesShow) {
    const struct {
        const char* name;
        Picture before, after;
        std::vector<std::pair<int, int>> wallsBelow, frozen;
    } cases[] = {
        {"through a hole onto the frame",
         {"#####", "#1..#", "#o2.#", "#...#", "#####"},
         {"#####", "#...#", "#o..#", "#12.#", "#####"},
         {},
         {}},
        {"a wall stops the fall in its cell; a piece on a wall stays",
         {"#####", "#.13#", "#...#", "#...#", "#####"},
         {"#####", "#.1.#", "#..3#", "#...#", "#####"},
         {{2, 1}, {3, 2}},
         {}},
        {"diagonal slide under a lock, never under a free cell",
         {"#####", "#3X.#", "#4..#", "#5.6#", "#####"},
         {"#####", "#.X.#", "#4..#", "#536#", "#####"},
         {},
         {}},
        {"a frozen piece holds, and what stands on it",
         {"####", "#1.#", "#2.#", "#..#", "####"},
         {"####", "#1.#", "#2.#", "#..#", "####"},
         {},
         {{1, 2}}},
        {"a blocker never falls; a piece beside it slides under it",
         {"######", "#.2B3#", "#...4#", "#....#", "######"},
         {"######", "#..B.#", "#....#", "#.234#", "######"},
         {},
         {}},
        {"the slide tries down-left first",
         {"#######", "#.X1X.#", "#..2..#", "#.....#", "#######"},
         {"#######", "#.X.X.#", "#.....#", "#.12..#", "#######"},
         {},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mMapBase& b = build(c.before);
        for (auto [x, y] : c.wallsBelow) b.addCellBits(x, y, CELL_WALL_BELOW);
        for (auto [x, y] : c.frozen) b.getItemByPos(engine::Vec2(x, y))->setFreeze(true);
        settleGravity(b);
        EXPECT_EQ(drawBoard(b), c.after);
        EXPECT_EQ(BoardDriver::consistencyFault(b), "");
    }
}

TEST_F(GravityTest, FallsRunAtTheirNominalSpeeds) {
    mMapBase& b = build({"#####", "#1X.#", "#...#", "#...#", "#####"});
    mMapItem* piece = b.getItemByPos(engine::Vec2(1, 1));
    ASSERT_TRUE(b.fallDown(piece));  // straight: two rows
    auto* speed = dynamic_cast<engine::Speed*>(piece->getActionByTag(mMapItem::kMoveActionTag));
    ASSERT_NE(speed, nullptr);
    EXPECT_FLOAT_EQ(speed->getInnerAction()->getDuration(), 2 * 68 / 200.0f);
    EXPECT_EQ(piece->moveKind, mMapItem::MOVE_KIND_DOWN);
    landAll(b);
    // Now beside the lock's lower neighbour: (2, 2) has a lock above it.
    mMapBase& c = build({"#####", "#1X.#", "#2..#", "#3..#", "#####"});
    mMapItem* top = c.getItemByPos(engine::Vec2(1, 1));
    ASSERT_TRUE(c.fallDown(top));
    EXPECT_EQ(top->getPos(), engine::Vec2(2, 2));
    EXPECT_FLOAT_EQ(top->fallSpeed, 400);
    auto* slide = dynamic_cast<engine::Speed*>(top->getActionByTag(mMapItem::kMoveActionTag));
    ASSERT_NE(slide, nullptr);
    EXPECT_NEAR(slide->getInnerAction()->getDuration(), std::hypot(68.0f, 68.0f) / 400.0f, 1e-4);
    landAll(c);
    EXPECT_FLOAT_EQ(top->fallSpeed, 200);
}

TEST_F(GravityTest, SpawnersFillTheirColumnOnePieceAPassWithoutRuns) {
    mMapBase& b = build({"#S S#", "#...#", "#...#", "#...#", "#...#", "#####"});
    // Two colours only, so a run would be easy to make.
    b.itemPool = {};
    b.addItemPool(1, 0.5f);
    b.addItemPool(2, 0.5f);
    b.checkMove();
    EXPECT_EQ(pieces(), 2);  // one per spawner
    settleGravity(b);
    for (int y = 1; y <= 4; ++y) {
        const std::string row = drawBoard(b)[y];
        EXPECT_TRUE(row[1] == '1' || row[1] == '2') << row;
        EXPECT_EQ(row[2], '.') << "nothing slides under an open off-board cell";
    }
    EXPECT_EQ(pieces(), 8);
    EXPECT_FALSE(hasRunOfThree(b));
    EXPECT_EQ(BoardDriver::consistencyFault(b), "");
}

TEST_F(GravityTest, ASpawnerOverATakenOrLockedCellMakesNothing) {
    mMapBase& b = build({"#S#", "#.#", "#.#", "###"});
    auto stuck = mMapItem::createByID(4);
    b.addItemToBox(engine::Vec2(1, 0), stuck.get());
    b.addCellBits(1, 0, CELL_WALL_BELOW);  // it cannot fall from there
    b.checkMove();
    EXPECT_EQ(pieces(), 1);
    b.removeItem_pre(stuck.get(), false);
    b.clearCellBits(1, 0, CELL_WALL_BELOW);
    b.addCellBits(1, 0, CELL_LOCKED);
    b.checkMove();
    EXPECT_EQ(pieces(), 0);
}

TEST_F(GravityTest, APoolThatCannotFitGivesUpInsteadOfDrawingForEver) {
    mMapBase& b = build({"##S##", "#...#", "#1.1#", "#####"});
    b.itemPool = {};
    b.addItemPool(1, 1.0f);
    // The landing cell (2, 2) lies between two pieces 1: nothing from the pool fits there.
    b.checkMove();
    EXPECT_EQ(drawBoard(b)[2], "#1.1#");
    EXPECT_EQ(pieces(), 2);
    // A pool whose weights end below 1 draws 0 for high numbers, and draws again.
    mMapBase& c = build({"#S#", "#.#", "###"});
    c.itemPool = {};
    c.addItemPool(5, 0.01f);
    c.checkMove();
    EXPECT_EQ(drawBoard(c)[1], "#5#");
}

TEST_F(GravityTest, BlankPositionSkipsHolesAndNeverRestsInOne) {
    mMapBase& b = build({"###", "#.#", "#o#", "#o#", "###"});
    EXPECT_EQ(b.getBlankPos(1, 1), engine::Vec2(1, 1));  // only holes below, then the frame
    mMapBase& c = build({"###", "#.#", "#o#", "#.#", "   "});
    EXPECT_EQ(c.getBlankPos(1, 1), engine::Vec2(1, 1));  // the column runs out of the map
}
