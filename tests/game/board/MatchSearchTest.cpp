// The run search on random boards against the plain search: every cell off the border tried
// in turn, runs measured one cell at a time, pieces looked up one by one. Same groups in the
// same order, same cells marked matched; and the run extents agree with a plain walk.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <utility>

#include "BoardPicture.h"

namespace {

using Groups = std::vector<std::vector<mMapItem*>>;
using Cells = std::set<std::pair<int, int>>;

bool isMatchId(CellBits id) {
    return id >= 1 && id <= 12;
}

struct PlainSearch {
    Groups groups;
    Cells matched;
};

PlainSearch plainSearch(const mMapBase& board) {
    const int cols = std::min(board.columns(), kBoardMaxCells),
              rows = std::min(board.rows(), kBoardMaxCells);
    const auto id = [&](int x, int y) { return board.getCell(x, y) & CELL_ITEM_MASK; };
    std::vector<std::vector<bool>> inRow(static_cast<std::size_t>(cols),
                                         std::vector<bool>(static_cast<std::size_t>(rows)));
    auto down = inRow;
    PlainSearch out;
    for (int y = 1; y < rows - 1; ++y) {
        for (int x = 1; x < cols - 1; ++x) {
            const CellBits v = id(x, y);
            if (!isMatchId(v) || inRow[x][y]) continue;
            int start = x, end = x;
            while (start > 0 && id(start - 1, y) == v) --start;
            while (end + 1 < cols && id(end + 1, y) == v) ++end;
            if (end - start < 2) continue;
            std::vector<mMapItem*> group;
            for (int c = start; c <= end; ++c) {
                inRow[c][y] = true;
                out.matched.insert({c, y});
                if (mMapItem* p = board.getItemByPos(engine::Vec2(c, y))) group.push_back(p);
            }
            out.groups.push_back(group);
        }
    }
    for (int y = 1; y < rows - 1; ++y) {
        for (int x = 1; x < cols - 1; ++x) {
            const CellBits v = id(x, y);
            if (!isMatchId(v) || down[x][y]) continue;
            int start = y, end = y;
            while (start > 0 && id(x, start - 1) == v) --start;
            while (end + 1 < rows && id(x, end + 1) == v) ++end;
            if (end - start < 2) continue;
            std::vector<mMapItem*> group;
            for (int r = start; r <= end; ++r) {
                down[x][r] = true;
                out.matched.insert({x, r});
                mMapItem* p = board.getItemByPos(engine::Vec2(x, r));
                if (!p) continue;
                group.push_back(p);
                if (!inRow[x][r]) continue;
                for (auto g = out.groups.begin(); g != out.groups.end(); ++g) {
                    if (std::find(g->begin(), g->end(), p) == g->end()) continue;
                    for (mMapItem* other : *g)
                        if (other != p) group.push_back(other);
                    out.groups.erase(g);
                    break;
                }
            }
            out.groups.push_back(group);
        }
    }
    return out;
}

// A random board of few colours (so runs, crossings and long lines are common), with holes,
// little pieces, pieces in the border and, now and then, more columns than the grid holds.
Picture randomPicture(std::mt19937& rng) {
    const auto pick = [&rng](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(rng);
    };
    const int width = pick(0, 9) == 0 ? 12 : pick(1, 11), height = pick(1, 11);
    static const std::string kinds = "111122223334ab.#o";
    Picture rows(static_cast<std::size_t>(height),
                 std::string(static_cast<std::size_t>(width), '.'));
    for (auto& row : rows)
        for (char& c : row) c = kinds[static_cast<std::size_t>(pick(0, 16))];
    return rows;
}

// Stirs the pieces as a turn leaves them: some taken off with a new piece of the same id on
// top (the first one left standing is the cell's piece), some taken off with nothing on top
// while the grid still names them, some cells marked as a colour bullet's target. The grid's
// words off the map hold pieces too, which no search may see.
void stir(mMapBase& board, std::mt19937& rng) {
    for (int x = 0; x < kBoardMaxCells; ++x)
        for (int y = 0; y < kBoardMaxCells; ++y)
            if (!board.isInMap(x, y))
                board.grid[static_cast<std::size_t>(x * kBoardMaxCells + y)] = 1 | CELL_OCCUPIED;
    std::vector<mMapItem*> pieces;
    for (const auto& node : board.itemBox->getChildren())
        pieces.push_back(static_cast<mMapItem*>(node.get()));
    for (mMapItem* piece : pieces) {
        const int roll = std::uniform_int_distribution<int>(0, 19)(rng);
        const engine::Vec2 cell = piece->getPos();
        if (roll == 0) {
            piece->isCollected = true;
            board.addItemToBox(cell, mMapItem::createByID(piece->index).get());
        } else if (roll == 1) {
            piece->isCollected = true;
        } else if (roll == 2) {
            board.addCellBits(static_cast<int>(cell.x), static_cast<int>(cell.y),
                              CELL_COLOR_TARGETED);
        }
    }
}

Cells matchedCells(const mMapBase& board) {
    Cells out;
    for (int x = 0; x < kBoardMaxCells; ++x)
        for (int y = 0; y < kBoardMaxCells; ++y)
            if (board.grid[static_cast<std::size_t>(x * kBoardMaxCells + y)] & CELL_MATCHED)
                out.insert({x, y});
    return out;
}

class MatchSearchTest : public BoardTest {
protected:
    void TearDown() override {
        board.reset();
        BoardTest::TearDown();
    }
    engine::RefPtr<mMapBase> board;
};

}  // namespace

TEST_F(MatchSearchTest, RandomBoardsGroupAndMarkAsThePlainSearch) {
    std::mt19937 rng(20261227);
    int boardsWithGroups = 0, crossings = 0;
    for (int round = 0; round < 600; ++round) {
        const Picture rows = randomPicture(rng);
        board = makePictureBoard(rows);
        stir(*board, rng);
        SCOPED_TRACE(testing::Message() << "round " << round << "\n"
                                        << ::testing::PrintToString(rows));
        const PlainSearch expected = plainSearch(*board);
        ASSERT_TRUE(matchedCells(*board).empty());
        const mMapBase::GroupList groups = board->getRemoveItemArray();
        Groups got;
        for (const auto& group : groups) {
            got.emplace_back();
            for (const auto& piece : group) got.back().push_back(piece.get());
        }
        EXPECT_EQ(got, expected.groups);
        EXPECT_EQ(matchedCells(*board), expected.matched);
        boardsWithGroups += got.empty() ? 0 : 1;
        for (const auto& group : got)
            for (std::size_t i = 1; i < group.size(); ++i)
                if (group[i]->getPos().x != group[i - 1]->getPos().x &&
                    group[i]->getPos().y != group[i - 1]->getPos().y)
                    ++crossings;
    }
    // The boards are varied enough to exercise the search.
    EXPECT_GT(boardsWithGroups, 150);
    EXPECT_GT(crossings, 20);
}

TEST_F(MatchSearchTest, RunExtentsMatchAPlainWalkEverywhere) {
    std::mt19937 rng(7);
    for (int round = 0; round < 200; ++round) {
        board = makePictureBoard(randomPicture(rng));
        stir(*board, rng);
        const int cols = board->columns(), rows = board->rows();
        const auto same = [&](int x, int y, int id) {
            return static_cast<int>(board->getCell(x, y) & CELL_ITEM_MASK) == id;
        };
        for (int x = -2; x <= cols + 1; ++x) {
            for (int y = -2; y <= rows + 1; ++y) {
                for (int id : {static_cast<int>(board->getCell(x, y) & CELL_ITEM_MASK), 1, 0}) {
                    SCOPED_TRACE(testing::Message()
                                 << "round " << round << " cell " << x << "," << y << " id " << id);
                    int wantStart = x, wantEnd = x;
                    if (id != 0) {
                        while (same(wantStart - 1, y, id)) --wantStart;
                        while (same(wantEnd + 1, y, id)) ++wantEnd;
                    }
                    int start = 0, end = 0;
                    board->getSameTiles_horizontal(id, engine::Vec2(x, y), start, end);
                    EXPECT_EQ(std::make_pair(start, end), std::make_pair(wantStart, wantEnd));
                    wantStart = wantEnd = y;
                    if (id != 0) {
                        while (same(x, wantStart - 1, id)) --wantStart;
                        while (same(x, wantEnd + 1, id)) ++wantEnd;
                    }
                    board->getSameTiles_vertical(id, engine::Vec2(x, y), start, end);
                    EXPECT_EQ(std::make_pair(start, end), std::make_pair(wantStart, wantEnd));
                }
            }
        }
    }
}
