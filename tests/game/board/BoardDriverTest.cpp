// The driver's move search against a plain one built from the board's own rules: the
// touch control's touchable piece, the lock that stops a selection, canSwap, and a run
// looked for by swapping the cell words of a copy of the grid.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "BoardTestSupport.h"
#include "board/BoardDriver.h"
#include "board/mMapTouchControl.h"

namespace {

using Moves = std::vector<BoardDriver::Move>;

engine::Vec2 cellOf(int x, int y) {
    return engine::Vec2(static_cast<float>(x), static_cast<float>(y));
}

// Whether the board's touch control lets the player pick up the piece of a cell.
bool selectable(const mMapBase& board, int x, int y) {
    const mMapItem* piece = board.touchControl->touchableAt(cellOf(x, y));
    return piece && piece->canSelect && !(board.getCell(x, y) & CELL_LOCKED);
}

// The longest line of equal, non-empty item parts through (x, y) in a copy of the grid.
using Items = std::vector<std::vector<CellBits>>;

bool inRunOfThree(const Items& items, int x, int y) {
    const int cols = static_cast<int>(items.size()), rows = static_cast<int>(items[0].size());
    const CellBits id = items[x][y];
    if (id == 0) return false;
    int left = x, right = x, top = y, bottom = y;
    while (left > 0 && items[left - 1][y] == id) --left;
    while (right + 1 < cols && items[right + 1][y] == id) ++right;
    while (top > 0 && items[x][top - 1] == id) --top;
    while (bottom + 1 < rows && items[x][bottom + 1] == id) ++bottom;
    return right - left >= 2 || bottom - top >= 2;
}

bool referenceFormsRun(const mMapBase& board, const BoardDriver::Move& m) {
    Items items(static_cast<std::size_t>(board.columns()),
                std::vector<CellBits>(static_cast<std::size_t>(board.rows())));
    for (int x = 0; x < board.columns(); ++x)
        for (int y = 0; y < board.rows(); ++y) items[x][y] = board.getCell(x, y) & CELL_ITEM_MASK;
    if (items[m.x][m.y] == items[m.x + m.dx][m.y + m.dy]) return false;
    std::swap(items[m.x][m.y], items[m.x + m.dx][m.y + m.dy]);
    return inRunOfThree(items, m.x, m.y) || inRunOfThree(items, m.x + m.dx, m.y + m.dy);
}

Moves referenceMoves(const mMapBase& board, bool formingRunOnly) {
    Moves out;
    for (int y = 0; y < board.rows(); ++y) {
        for (int x = 0; x < board.columns(); ++x) {
            for (const BoardDriver::Move m : {BoardDriver::Move{x, y, 1, 0}, {x, y, 0, 1}}) {
                const int tx = x + m.dx, ty = y + m.dy;
                if (!board.isInMap(tx, ty) || !selectable(board, x, y) ||
                    !selectable(board, tx, ty))
                    continue;
                if (!board.canSwap(cellOf(x, y), cellOf(tx, ty))) continue;
                if (formingRunOnly && !referenceFormsRun(board, m)) continue;
                out.push_back(m);
            }
        }
    }
    return out;
}

std::string describe(const Moves& moves) {
    std::string text;
    for (const BoardDriver::Move& m : moves)
        text += "(" + std::to_string(m.x) + "," + std::to_string(m.y) + "," + std::to_string(m.dx) +
                "," + std::to_string(m.dy) + ")";
    return text;
}

// Locks, walls, pieces that refuse selection and pieces taken off, put on the board at
// random and taken back exactly.
class BoardMischief {
public:
    BoardMischief(mMapBase& board, std::mt19937& random) : m_board(board), m_grid(board.grid) {
        for (CellBits& word : board.grid) {
            const unsigned roll = random() % 16;
            if (roll == 0) word |= CELL_LOCKED;
            if (roll == 1) word |= CELL_WALL_RIGHT;
            if (roll == 2) word |= CELL_WALL_BELOW;
            if (roll == 3) word ^= 1;  // another colour
        }
        for (const auto& node : board.itemBox->getChildren()) {
            auto* piece = static_cast<mMapItem*>(node.get());
            const unsigned roll = random() % 12;
            if (roll == 0 && piece->canSelect) {
                piece->canSelect = false;
                m_unselectable.push_back(piece);
            } else if (roll == 1 && !piece->isCollected) {
                piece->isCollected = true;
                m_collected.push_back(piece);
            }
        }
    }
    ~BoardMischief() {
        m_board.grid = m_grid;
        for (mMapItem* piece : m_unselectable) piece->canSelect = true;
        for (mMapItem* piece : m_collected) piece->isCollected = false;
    }
    BoardMischief(const BoardMischief&) = delete;
    BoardMischief& operator=(const BoardMischief&) = delete;

private:
    mMapBase& m_board;
    std::array<CellBits, kBoardMaxCells * kBoardMaxCells> m_grid;
    std::vector<mMapItem*> m_unselectable, m_collected;
};

class BoardDriverTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        engine::FileUtils::getInstance().setResourceRoots(
            {PAVIX_GENERATED_ASSETS, PAVIX_SOURCE_ASSETS});
    }

    // Both lists of the driver against the reference; the count of forming moves seen.
    static int expectSameMoves(const BoardDriver& driver) {
        const mMapBase& board = *driver.board();
        const Moves forming = referenceMoves(board, true), all = referenceMoves(board, false);
        EXPECT_EQ(describe(driver.allowedMoves(true)), describe(forming));
        EXPECT_EQ(describe(driver.allowedMoves(false)), describe(all));
        return static_cast<int>(forming.size());
    }

    // pickMove draws its chance and its index from the game's generator: with the
    // generator seeded the same, the reference lists give the same move.
    static void expectSamePick(BoardDriver& driver, std::uint32_t seed, int anyChance) {
        mMath::seed(seed);
        BoardDriver::Move picked;
        const bool found = driver.pickMove(picked, anyChance);
        mMath::seed(seed);
        Moves moves;
        if (anyChance <= 0 || mMath::random(100) >= anyChance)
            moves = referenceMoves(*driver.board(), true);
        if (moves.empty()) moves = referenceMoves(*driver.board(), false);
        ASSERT_EQ(found, !moves.empty());
        if (!found) return;
        const BoardDriver::Move expected =
            moves[static_cast<std::size_t>(mMath::random(static_cast<int>(moves.size())))];
        EXPECT_EQ(describe({picked}), describe({expected}));
    }
};

TEST_F(BoardDriverTest, MoveListsMatchThePlainSearchOnEveryShippedLevel) {
    std::mt19937 random(7);
    int formingSeen = 0, boardsSeen = 0;
    for (int level : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 61, 400, 401, 402, 403, 404}) {
        for (std::uint32_t seed : {1u, 2u}) {
            SCOPED_TRACE("level " + std::to_string(level) + " seed " + std::to_string(seed));
            BoardDriver driver;
            driver.setLogicOnly(true);
            ASSERT_TRUE(driver.load(level, level >= 400 ? Game_Type_Time : Game_Type_Story, seed));
            for (int move = 0; move < 12 && driver.waitStable(); ++move) {
                formingSeen += expectSameMoves(driver);
                {
                    const BoardMischief mischief(*driver.board(), random);
                    expectSameMoves(driver);
                }
                ++boardsSeen;
                BoardDriver::Move m;
                if (!driver.pickMove(m)) break;
                driver.play(m);
            }
        }
    }
    EXPECT_GT(boardsSeen, 300);
    EXPECT_GT(formingSeen, boardsSeen);
}

TEST_F(BoardDriverTest, PickMoveDrawsFromTheListsInTheirOrder) {
    for (int level : {3, 12, 400}) {
        SCOPED_TRACE("level " + std::to_string(level));
        BoardDriver driver;
        driver.setLogicOnly(true);
        ASSERT_TRUE(driver.load(level, level >= 400 ? Game_Type_Time : Game_Type_Story, 3));
        for (int move = 0; move < 10 && driver.waitStable(); ++move) {
            for (int anyChance : {0, 50, 100}) expectSamePick(driver, 100u + move, anyChance);
            BoardDriver::Move m;
            if (!driver.pickMove(m)) break;
            driver.play(m);
        }
    }
}

TEST_F(BoardDriverTest, ABoardWithoutSwapsGivesNoMove) {
    // Every piece locked in place: both lists are empty and nothing is picked.
    BoardDriver driver;
    driver.setLogicOnly(true);
    ASSERT_TRUE(driver.load(1, Game_Type_Story, 1));
    ASSERT_TRUE(driver.waitStable());
    for (CellBits& word : driver.board()->grid) word |= CELL_LOCKED;
    EXPECT_TRUE(driver.allowedMoves(false).empty());
    BoardDriver::Move m;
    EXPECT_FALSE(driver.pickMove(m, 50));
    for (CellBits& word : driver.board()->grid) word &= ~CELL_LOCKED;
    EXPECT_FALSE(driver.allowedMoves(false).empty());
}

}  // namespace
