// The possible-move search against a brute-force oracle on many random boards (the same
// lists in the same order), its lists on hand-made cases, and the shuffle of a board without a
// move.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <random>

#include "BoardPicture.h"
#include "board/BoardDriver.h"
#include "engine/scene/Director.h"

namespace {

class PossibleMovesTest : public BoardTest {
protected:
    void TearDown() override {
        if (board) board->removeFromParent();
        board.reset();
        BoardTest::TearDown();
    }
    engine::RefPtr<mMapBase> board;
};

bool oracleMovable(CellBits w) {
    const CellBits id = w & CELL_ID_MASK;
    return (w & CELL_OCCUPIED) && !(w & CELL_LOCKED) && ((id >= 1 && id <= 12) || id == 27);
}

// The list of the piece at (x, y) of a swapped grid when it stands in a run: its row's run
// left to right, then its column's top to bottom (without it when the row named it), with
// the piece itself named at the cell it came from.
std::optional<mMapBase::PointList> runThrough(const std::array<CellBits, 121>& g, int x, int y,
                                              engine::Vec2 from) {
    const auto item = [&g](int cx, int cy) -> CellBits {
        if (cx < 0 || cy < 0 || cx > 10 || cy > 10) return 0;
        return g[cx * 11 + cy] & CELL_ITEM_MASK;
    };
    const CellBits id = item(x, y);
    if (id == 0) return std::nullopt;
    int left = x, right = x, top = y, bottom = y;
    while (item(left - 1, y) == id) --left;
    while (item(right + 1, y) == id) ++right;
    while (item(x, top - 1) == id) --top;
    while (item(x, bottom + 1) == id) ++bottom;
    const bool across = right - left >= 2, column = bottom - top >= 2;
    if (!across && !column) return std::nullopt;
    mMapBase::PointList list;
    const auto add = [&](int cx, int cy) {
        list.push_back(cx == x && cy == y ? from : engine::Vec2(cx, cy));
    };
    if (across)
        for (int c = left; c <= right; ++c) add(c, y);
    if (column)
        for (int r = top; r <= bottom; ++r)
            if (!across || r != y) add(x, r);
    return list;
}

// Every allowed swap tried on a copy, row by row, each cell with its right neighbour and
// then the one below: the lists of the pieces that would complete a run, in that order.
std::vector<mMapBase::PointList> oracleLists(const std::array<CellBits, 121>& grid) {
    std::vector<mMapBase::PointList> found;
    for (int y = 1; y <= 9; ++y) {
        for (int x = 1; x <= 9; ++x) {
            const CellBits a = grid[x * 11 + y];
            for (auto [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
                const int nx = x + dx, ny = y + dy;
                const CellBits b = grid[nx * 11 + ny];
                if (!oracleMovable(a) || !(b & CELL_PLAYABLE)) continue;
                if ((nx <= 9 && ny <= 9) && !oracleMovable(b)) continue;
                if ((a & CELL_ITEM_MASK) == (b & CELL_ITEM_MASK)) continue;
                if (dx && (a & CELL_WALL_RIGHT)) continue;
                if (dy && (a & CELL_WALL_BELOW)) continue;
                auto g = grid;
                g[x * 11 + y] = (a & CELL_FIXED_MASK) | (b & CELL_ITEM_MASK);
                g[nx * 11 + ny] = (b & CELL_FIXED_MASK) | (a & CELL_ITEM_MASK);
                for (const auto& list : {runThrough(g, x, y, engine::Vec2(nx, ny)),
                                         runThrough(g, nx, ny, engine::Vec2(x, y))})
                    if (list) found.push_back(*list);
            }
        }
    }
    return found;
}

}  // namespace

TEST_F(PossibleMovesTest, SearchAgreesWithTheOracleOnRandomBoards) {
    board = makePictureBoard(Picture(11, std::string(11, ' ')));
    std::mt19937 rng(20240611);
    int boardsWithMoves = 0, boardsWithout = 0;
    for (int trial = 0; trial < 600; ++trial) {
        std::array<CellBits, 121> grid{};
        const int colours = 3 + trial % 4;
        // Every third board is sparse, so boards without a move come up too.
        const unsigned emptyShare = trial % 3 == 0 ? 60 : 4;
        for (int x = 1; x <= 9; ++x) {
            for (int y = 1; y <= 9; ++y) {
                CellBits w = CELL_PLAYABLE;
                const unsigned roll = rng() % 100;
                if (roll < emptyShare) {
                    // an empty cell
                } else if (roll < emptyShare + 3) {
                    w |= CELL_OCCUPIED | TileGID_ITEM_Key;
                } else if (roll < emptyShare + 6) {
                    w |= CELL_OCCUPIED | CELL_LOCKED | TileGID_ITEM_Layer3;
                } else if (roll < emptyShare + 8) {
                    w |= CELL_OCCUPIED | TileGID_ITEM_Ghost1;  // never moves in a trial
                } else {
                    w |= CELL_OCCUPIED | static_cast<CellBits>(1 + rng() % colours);
                    if (rng() % 20 == 0) w |= CELL_LOCKED;  // frozen
                }
                if (rng() % 12 == 0) w |= CELL_WALL_BELOW;
                if (rng() % 12 == 0) w |= CELL_WALL_RIGHT;
                grid[x * 11 + y] = w;
            }
        }
        // The ghost is not movable to the player: the search and the oracle must agree.
        for (CellBits& w : grid)
            if ((w & CELL_ID_MASK) == TileGID_ITEM_Ghost1) w |= CELL_LOCKED;
        board->grid = grid;
        std::vector<mMapBase::PointList> lists;
        board->check(lists);
        ASSERT_EQ(lists, oracleLists(grid)) << "board " << trial;
        EXPECT_EQ(board->grid, grid) << "the search leaves the grid as it was";
        EXPECT_EQ(board->hasPossibleMove(), !lists.empty());
        (lists.empty() ? boardsWithout : boardsWithMoves) += 1;
    }
    EXPECT_GT(boardsWithMoves, 50);
    EXPECT_GT(boardsWithout, 50);
}

TEST_F(PossibleMovesTest, ListsNameThePiecesAsTheyStandNow) {
    // Moving the 1 at (4, 2) left completes the row 1 1 _ and the column _ 1 1 at once.
    board = makePictureBoard({"#######", "#.....#", "#1121.#", "#..1..#", "#..1..#", "#######"});
    std::vector<mMapBase::PointList> lists;
    board->check(lists);
    ASSERT_FALSE(lists.empty());
    const mMapBase::PointList both = {{1, 2}, {2, 2}, {4, 2}, {3, 3}, {3, 4}};
    EXPECT_NE(std::find(lists.begin(), lists.end(), both), lists.end());
    // Across a stick nothing is tried, in either direction.
    board = makePictureBoard({"######", "#1121#", "######"});
    board->check(lists = {});
    EXPECT_EQ(lists.size(), 1u);
    board->addCellBits(3, 1, CELL_WALL_RIGHT);  // between the 2 and the last 1
    board->check(lists = {});
    EXPECT_TRUE(lists.empty());
}

TEST_F(PossibleMovesTest, TheShuffleDealsOnlyFreePiecesIntoTheirCells) {
    board =
        makePictureBoard({"########", "#123123#", "#231231#", "#312k12#", "#123B23#", "########"});
    mMapItem* frozen = board->getItemByPos(engine::Vec2(1, 1));
    frozen->setFreeze(true);
    ASSERT_FALSE(board->hasPossibleMove());
    std::map<int, int> before;
    for (const auto& node : board->itemBox->getChildren())
        ++before[static_cast<mMapItem*>(node.get())->index];
    const Picture pictureBefore = drawBoard(*board);
    mMath::seed(7);
    board->wash();
    EXPECT_TRUE(board->needCheckDelete);
    EXPECT_FALSE(board->isStable);
    std::map<int, int> after;
    for (const auto& node : board->itemBox->getChildren())
        ++after[static_cast<mMapItem*>(node.get())->index];
    EXPECT_EQ(after, before);
    const Picture pictureAfter = drawBoard(*board);
    EXPECT_NE(pictureAfter, pictureBefore);
    for (std::size_t y = 0; y < pictureAfter.size(); ++y)
        for (std::size_t x = 0; x < pictureAfter[y].size(); ++x) {
            const char was = pictureBefore[y][x], now = pictureAfter[y][x];
            EXPECT_EQ(was == '.' || was == '#', now == '.' || now == '#');  // same cells taken
            if (was == 'k' || was == 'B') {
                EXPECT_EQ(now, was);
            }
        }
    EXPECT_EQ(frozen->getPos(), engine::Vec2(1, 1));
    EXPECT_EQ(pictureAfter[1][1], '1');
    landAll(*board);
    EXPECT_EQ(BoardDriver::consistencyFault(*board), "");
}

TEST_F(PossibleMovesTest, TheTurnCycleShufflesUntilAMoveExists) {
    board =
        makePictureBoard({"########", "#123123#", "#231231#", "#312312#", "#123123#", "########"});
    ASSERT_FALSE(board->hasPossibleMove());
    scene->addChild(board.get(), 1);
    for (int i = 0; i < 60 * 30 && !(board->isStable && !board->isMoving()); ++i)
        engine::Director::getInstance().step(1.0f / 60);
    EXPECT_TRUE(board->isStable);
    EXPECT_TRUE(board->hasPossibleMove());
    EXPECT_EQ(BoardDriver::consistencyFault(*board), "");
}
