// The driver's move search against a plain one built from the board's own rules: the
// touch control's touchable piece, the lock that stops a selection, canSwap, and a run
// looked for by swapping the cell words of a copy of the grid.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <optional>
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
    char one[64];
    for (const BoardDriver::Move& m : moves) {
        std::snprintf(one, sizeof one, "(%d,%d,%d,%d)", m.x, m.y, m.dx, m.dy);
        text += one;
    }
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

// Puts the grid and the board's size back when a test is done with them.
class GridKeeper {
public:
    explicit GridKeeper(mMapBase& board)
        : m_board(board), m_grid(board.grid), m_size(board.mapSize) {}
    ~GridKeeper() {
        m_board.grid = m_grid;
        m_board.mapSize = m_size;
    }
    GridKeeper(const GridKeeper&) = delete;
    GridKeeper& operator=(const GridKeeper&) = delete;

private:
    mMapBase& m_board;
    std::array<CellBits, kBoardMaxCells * kBoardMaxCells> m_grid;
    engine::Size m_size;
};

// Gives every cell the item part of a word drawn from `words` (or, with `oneEach`, the
// words in turn), keeping the cell's own bits.
void repaint(mMapBase& board, const std::vector<CellBits>& words, std::mt19937& random,
             bool oneEach = false) {
    for (std::size_t cell = 0; cell < board.grid.size(); ++cell) {
        const CellBits paint = words[(oneEach ? cell : random()) % words.size()];
        board.grid[cell] = (board.grid[cell] & CELL_FIXED_MASK) | (paint & CELL_ITEM_MASK);
    }
}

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

TEST_F(BoardDriverTest, TapsFindTheirCellsWhereverTheBoardIsPlaced) {
    // The same game on a board moved and scaled, in a moved scene: every tap must land on
    // the cell it was meant for, so every move is taken and the game ends the same.
    struct Placement {
        const char* name;
        engine::Vec2 board, scene;
        float scale;
    };
    const Placement placements[] = {
        {"as loaded", {0, 0}, {0, 0}, 1},
        {"moved", {37, -21}, {0, 0}, 1},
        {"moved and scaled in a moved scene", {-64, 90}, {13, 7}, 0.5f},
    };
    std::vector<std::string> results;
    for (const Placement& placement : placements) {
        SCOPED_TRACE(placement.name);
        BoardDriver driver;
        driver.setLogicOnly(true);
        ASSERT_TRUE(driver.load(5, Game_Type_Story, 6));
        mMapBase& board = *driver.board();
        board.setPosition(board.getPosition() + placement.board);
        board.setScale(placement.scale);
        scene->setPosition(placement.scene);
        int played = 0;
        for (; played < 15 && driver.waitStable(); ++played) {
            BoardDriver::Move m;
            ASSERT_TRUE(driver.pickMove(m));
            ASSERT_TRUE(driver.play(m)) << describe({m});
        }
        EXPECT_GT(played, 5);
        scene->setPosition({0, 0});
        const BoardDriver::Result r = driver.result();
        results.push_back(std::to_string(r.score) + " " + std::to_string(r.movesUsed) + " " +
                          std::to_string(r.digest));
    }
    EXPECT_EQ(results[1], results[0]);
    EXPECT_EQ(results[2], results[0]);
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

TEST_F(BoardDriverTest, MoveListsMatchThePlainSearchForEveryKindOfWord) {
    // Runs are of equal item parts: plain colours, words with flags of the piece, ids past
    // the colours, and boards of mostly distinct words, up to one for every cell.
    struct Paint {
        std::string name;
        std::vector<CellBits> words;
        bool oneEach = false;
    };
    std::vector<CellBits> mostlyDistinct(200, 4), distinct;
    for (CellBits i = 0; i < mostlyDistinct.size(); i += 2) mostlyDistinct[i] = 500 + i;
    for (CellBits id = 1; id <= kBoardMaxCells * kBoardMaxCells; ++id)
        distinct.push_back(id % 2 ? id : id | CELL_COLOR_TARGETED);
    const std::vector<Paint> paints = {
        {"three colours", {1, 2, 3}},
        {"flagged and large words",
         {2, 2 | CELL_COLOR_TARGETED, 2 | 0x80000000u, 700, 700, TileGID_ITEM_Key, 63, 64}},
        {"mostly distinct", mostlyDistinct},
        {"every word its own", distinct, true},
    };
    std::mt19937 random(11);
    int formingSeen = 0;
    for (int level : {1, 9, 12, 400}) {
        BoardDriver driver;
        driver.setLogicOnly(true);
        ASSERT_TRUE(driver.load(level, level >= 400 ? Game_Type_Time : Game_Type_Story, 5));
        ASSERT_TRUE(driver.waitStable());
        mMapBase& board = *driver.board();
        for (const Paint& paint : paints) {
            SCOPED_TRACE("level " + std::to_string(level) + ", " + paint.name);
            for (int round = 0; round < 8; ++round) {
                const GridKeeper keep(board);
                repaint(board, paint.words, random, paint.oneEach);
                std::optional<BoardMischief> mischief;
                if (round % 2) mischief.emplace(board, random);
                // Some pieces take other ids: keys and little pieces may be swapped, the
                // ids around them, ids past the tile numbers and broken ones may not.
                static constexpr int kOtherIds[] = {TileGID_ITEM_Key,
                                                    TileGID_ITEM_Key,
                                                    TileGID_ITEM_Little6,
                                                    TileGID_ITEM_Ghost1,
                                                    TileGID_ITEM_Layer1,
                                                    TileGID_None,
                                                    63,
                                                    64,
                                                    64 + TileGID_ITEM_Normal1,
                                                    -1,
                                                    1 << 20};
                std::vector<std::pair<mMapItem*, int>> renamed;
                for (const auto& node : board.itemBox->getChildren()) {
                    auto* piece = static_cast<mMapItem*>(node.get());
                    if (random() % 10 == 0) {
                        renamed.emplace_back(piece, piece->index);
                        piece->index = kOtherIds[random() % std::size(kOtherIds)];
                    }
                }
                formingSeen += expectSameMoves(driver);
                for (const auto& [piece, index] : renamed) piece->index = index;
            }
        }
    }
    EXPECT_GT(formingSeen, 50);
}

TEST_F(BoardDriverTest, MoveListsReadThePieceStandingInACellThatHoldsTwo) {
    // A cell may hold a second piece for a while (one arriving, one taken off). The one
    // standing there is the first in child order (lower z, then earlier arrival) that is
    // not collected, whichever of the two that is.
    struct Stack {
        const char* name;
        int z;              // of the second piece; the board's pieces stand at 0
        bool collectFirst;  // the board's own piece is taken off
        bool changesMoves;  // the unselectable second piece stands, so swaps are lost
    };
    const Stack stacks[] = {
        {"second in front", -1, false, true},
        {"second behind", 1, false, false},
        {"second at the same z, arrived later", 0, false, false},
        {"second behind a collected piece", 1, true, true},
    };
    std::mt19937 random(9);
    BoardDriver driver;
    driver.setLogicOnly(true);
    ASSERT_TRUE(driver.load(12, Game_Type_Story, 4));
    ASSERT_TRUE(driver.waitStable());
    mMapBase& board = *driver.board();
    const std::string plain = describe(driver.allowedMoves(false));
    for (const Stack& stack : stacks) {
        SCOPED_TRACE(stack.name);
        for (int round = 0; round < 4; ++round) {
            std::vector<engine::RefPtr<mMapItem>> seconds;
            std::vector<mMapItem*> collected;
            for (int y = 0; y < board.rows(); ++y) {
                for (int x = 0; x < board.columns(); ++x) {
                    mMapItem* own = board.getItemByPos(cellOf(x, y));
                    if (!own || random() % 3 != 0) continue;
                    auto second = mMapItem::createByID(own->index);
                    ASSERT_NE(second, nullptr);
                    second->canSelect = false;
                    board.itemBox->addChild(second.get(), stack.z, board.tagOf(cellOf(x, y)));
                    seconds.push_back(second);
                    if (stack.collectFirst) {
                        own->isCollected = true;
                        collected.push_back(own);
                    }
                }
            }
            ASSERT_FALSE(seconds.empty());
            expectSameMoves(driver);
            EXPECT_EQ(describe(driver.allowedMoves(false)) != plain, stack.changesMoves);
            for (const auto& second : seconds) second->removeFromParent();
            for (mMapItem* own : collected) own->isCollected = false;
        }
    }
    EXPECT_EQ(describe(driver.allowedMoves(false)), plain);
}

TEST_F(BoardDriverTest, MoveListsMatchThePlainSearchOnBoardsOfOtherSizes) {
    // Smaller boards leave cells of the grid outside; a board wider than the grid numbers
    // its cells by its own width.
    struct BoardSize {
        int columns, rows;
    };
    std::mt19937 random(5);
    BoardDriver driver;
    driver.setLogicOnly(true);
    ASSERT_TRUE(driver.load(12, Game_Type_Story, 2));
    ASSERT_TRUE(driver.waitStable());
    mMapBase& board = *driver.board();
    int formingSeen = 0;
    for (const BoardSize size :
         {BoardSize{0, 0}, BoardSize{1, 1}, BoardSize{3, 3}, BoardSize{4, 11}, BoardSize{11, 2},
          BoardSize{7, 9}, BoardSize{10, 10}, BoardSize{13, 11}, BoardSize{11, 14}}) {
        SCOPED_TRACE(std::to_string(size.columns) + " by " + std::to_string(size.rows));
        for (int round = 0; round < 6; ++round) {
            const GridKeeper keep(board);
            board.mapSize =
                engine::Size(static_cast<float>(size.columns), static_cast<float>(size.rows));
            repaint(board, {1, 2, 3, 4}, random);
            std::optional<BoardMischief> mischief;
            if (round % 2) mischief.emplace(board, random);
            formingSeen += expectSameMoves(driver);
            for (int anyChance : {0, 100}) expectSamePick(driver, 40u + round, anyChance);
        }
    }
    EXPECT_GT(formingSeen, 30);
}

}  // namespace
