// Gravity and refill on boards drawn as pictures: straight falls through holes onto
// pieces, locks and walls, diagonal slides past obstacles, spawners that never make a run
// and never fill a cell that is still taken.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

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

// A random board with everything gravity reads: holes, locks, walls, blockers, frozen
// pieces, gaps off the board and spawners on the top row.
Picture randomPicture(std::mt19937& rng) {
    const int width = 3 + static_cast<int>(rng() % 9), height = 3 + static_cast<int>(rng() % 9);
    static const std::string kCells = "........123456123456oXB# ";
    Picture rows(static_cast<std::size_t>(height),
                 std::string(static_cast<std::size_t>(width), '.'));
    for (int y = 0; y < height; ++y)
        for (char& c : rows[static_cast<std::size_t>(y)])
            c = y == 0 && rng() % 2 ? 'S' : kCells[rng() % kCells.size()];
    return rows;
}

void decorate(mMapBase& b, std::mt19937& rng) {
    for (int x = 0; x < b.columns(); ++x)
        for (int y = 0; y < b.rows(); ++y)
            if (rng() % 8 == 0) b.addCellBits(x, y, CELL_WALL_BELOW);
    for (const auto& node : b.itemBox->getChildren())
        if (rng() % 10 == 0) static_cast<mMapItem*>(node.get())->setFreeze(true);
}

// The pass with nothing skipped: every standing piece goes through fallDown.
bool plainGravityPass(mMapBase& b) {
    b.isBoardMoving = false;
    const auto& children = b.itemBox->getChildren();
    for (std::size_t i = 0; i < children.size(); ++i) {
        auto* item = static_cast<mMapItem*>(children[i].get());
        if (item->isCollected) continue;
        if (item->inMove) {
            b.isBoardMoving = true;
            b.needCheckDelete = true;
            continue;
        }
        if (item->getPos().x >= 0 && item->needDropAnim) item->playDropAnim();
        const bool moved = b.fallDown(item);
        if (moved) ++b.passChanges;
        if (!b.isBoardMoving) b.isBoardMoving = moved;
        if (b.isBoardMoving) b.needCheckDelete = true;
    }
    b.tryMakeItem();
    return b.isBoardMoving;
}

std::vector<engine::Vec2> pieceCells(const mMapBase& b) {
    std::vector<engine::Vec2> cells;
    for (const auto& node : b.itemBox->getChildren())
        cells.push_back(static_cast<const mMapItem*>(node.get())->getPos());
    return cells;
}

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

TEST_F(GravityTest, MovableCellsAreExactlyTheCellsFallDownMovesFrom) {
    std::mt19937 rng(5150);
    auto probe = mMapItem::createBare(1);
    int movable = 0, still = 0;
    for (int trial = 0; trial < 300; ++trial) {
        mMapBase& b = build(randomPicture(rng));
        decorate(b, rng);
        b.setLogicOnly(true);
        // Odd words too: a hole that is playable or taken, a taken cell off the board.
        for (CellBits& word : b.grid)
            if (rng() % 20 == 0) word |= rng() % 2 ? CELL_VOID | CELL_PLAYABLE : CELL_OCCUPIED;
        const auto cells = b.movableCells();
        const auto grid = b.grid;
        for (int x = 0; x < kBoardMaxCells; ++x) {
            for (int y = 0; y < kBoardMaxCells; ++y) {
                probe->setPos(engine::Vec2(x, y));
                const bool moves = b.fallDown(probe.get());
                b.grid = grid;
                ASSERT_EQ((cells[static_cast<std::size_t>(x)] >> y) & 1, moves ? 1 : 0)
                    << "board " << trial << " cell " << x << "," << y;
                (moves ? movable : still) += 1;
            }
        }
    }
    EXPECT_GT(movable, 3000);
    EXPECT_GT(still, 3000);
}

// The columns movableCells keeps from its last call: after any change of the grid, in a
// few columns or many, on the map or off it, the answer is the one of a first reading; also
// after a logic-only checkMove, whose passes count their own writes alone.
TEST_F(GravityTest, MovableCellsFromKeptColumnsAreTheFirstReadingsAnswer) {
    std::mt19937 rng(2718);
    for (int trial = 0; trial < 40; ++trial) {
        mMapBase& b = build(randomPicture(rng));
        decorate(b, rng);
        b.setLogicOnly(true);
        if (trial % 2 == 0) b.checkMove();
        const CellBits bits[] = {CELL_OCCUPIED, CELL_LOCKED,     CELL_VOID,
                                 CELL_PLAYABLE, CELL_WALL_BELOW, CELL_ID_MASK};
        for (int change = 0; change < 60; ++change) {
            const int columnsChanged = change % 7 == 0 ? kBoardMaxCells : 1 + rng() % 2;
            for (int c = 0; c < columnsChanged; ++c) {
                const int x = static_cast<int>(rng() % kBoardMaxCells);
                const int y = static_cast<int>(rng() % kBoardMaxCells);
                b.grid[static_cast<std::size_t>(x * kBoardMaxCells + y)] ^= bits[rng() % 6];
            }
            // Real moves too, as a pass makes them.
            for (const auto& node : b.itemBox->getChildren())
                if (rng() % 16 == 0) b.fallDown(static_cast<mMapItem*>(node.get()));
            const auto kept = b.movableCells();
            b.forgetGravityColumns();
            ASSERT_EQ(kept, b.movableCells()) << "board " << trial << " change " << change;
        }
    }
}

TEST_F(GravityTest, PassesThatSkipPiecesMoveWhatTheFullWalkMoves) {
    std::mt19937 rng(77);
    int moved = 0;
    for (int trial = 0; trial < 200; ++trial) {
        SCOPED_TRACE("board " + std::to_string(trial));
        const Picture picture = randomPicture(rng);
        const std::mt19937 decoration = rng;
        const bool logicOnly = trial % 2 == 0;
        const auto make = [&] {
            mMath::seed(static_cast<std::uint32_t>(trial));
            auto made = makePictureBoard(picture);
            made->setLogicOnly(logicOnly);
            std::mt19937 same = decoration;
            decorate(*made, same);
            return made;
        };
        auto plain = make(), skipping = make();
        for (int pass = 0; pass < 30; ++pass) {
            // Both passes start from the same draws; the refills must take the same ones.
            const auto seed = static_cast<std::uint32_t>(1000 + 50 * trial + pass);
            mMath::seed(seed);
            plain->passChanges = 0;
            const bool plainMoving = plainGravityPass(*plain);
            const int plainDraw = mMath::random(1000);
            const auto plainCells = pieceCells(*plain);
            mMath::seed(seed);
            skipping->passChanges = 0;
            ASSERT_EQ(skipping->gravityPass(), plainMoving) << "pass " << pass;
            EXPECT_EQ(mMath::random(1000), plainDraw);
            ASSERT_EQ(skipping->passChanges, plain->passChanges);
            ASSERT_EQ(skipping->grid, plain->grid) << "pass " << pass;
            ASSERT_EQ(pieceCells(*skipping), plainCells);
            EXPECT_EQ(skipping->needCheckDelete, plain->needCheckDelete);
            moved += plain->passChanges;
            if (plain->passChanges == 0) break;
            landAll(*plain);
            landAll(*skipping);
        }
    }
    EXPECT_GT(moved, 1000);
}

namespace {

// A logic-only checkMove as it would run with every pass walking every piece; counts the
// falls and new pieces.
bool plainLogicCheckMove(mMapBase& b, int& changes) {
    for (int pass = 0; pass < mMapBase::kMaxLogicPasses; ++pass) {
        b.passChanges = 0;
        b.passDrew = false;
        plainGravityPass(b);
        changes += b.passChanges;
        if (b.passChanges == 0) break;
    }
    return b.isBoardMoving;
}

// What a pass may read or leave on a piece, in the children's order.
struct PieceState {
    engine::Vec2 cell;
    int id;
    bool inMove, needDropAnim, isDropAnim, isCollected;
    bool operator==(const PieceState&) const = default;
};

std::vector<PieceState> pieceStates(const mMapBase& b) {
    std::vector<PieceState> states;
    for (const auto& node : b.itemBox->getChildren()) {
        const auto* item = static_cast<const mMapItem*>(node.get());
        states.push_back({item->getPos(), item->index, item->inMove, item->needDropAnim,
                          item->isDropAnim, item->isCollected});
    }
    return states;
}

// Pieces in the states the walk must always try: animating, waiting for a drop animation,
// taken off, past the map's right edge, off the grid, or in a cell another piece holds;
// and pieces drawn above the rest (as a selected piece is), which new pieces come before.
int unsettle(mMapBase& b, std::mt19937& rng) {
    std::vector<mMapItem*> items;
    for (const auto& node : b.itemBox->getChildren())
        items.push_back(static_cast<mMapItem*>(node.get()));
    int odd = 0;
    for (mMapItem* item : items) {
        const engine::Vec2 cell = item->getPos();
        switch (rng() % 40) {
            case 0:
                item->inMove = true;
                break;
            case 1:
                item->needDropAnim = true;
                break;
            case 2:
                item->isCollected = true;
                break;
            case 3:
                item->setPos(engine::Vec2(static_cast<float>(b.columns()), cell.y));
                break;
            case 4:
                item->setPos(engine::Vec2(-1, cell.y));
                break;
            case 5:
                item->setPos(engine::Vec2(cell.x, cell.y + 1));
                break;
            case 6:
            case 7:
                b.itemBox->reorderChild(item, 2);
                break;
            default:
                continue;
        }
        ++odd;
    }
    return odd;
}

// Settles both boards from the same random state, the plain one by the walk of all and the
// listed one by its own checkMove: they must leave the same grid, pieces, draws and flags.
void expectSameSettle(mMapBase& plain, mMapBase& listed, std::uint32_t seed, int& changes) {
    mMath::seed(seed);
    const bool plainMoving = plainLogicCheckMove(plain, changes);
    const int plainDraw = mMath::random(1000);
    mMath::seed(seed);
    ASSERT_EQ(listed.checkMove(), plainMoving);
    EXPECT_EQ(mMath::random(1000), plainDraw);
    ASSERT_EQ(listed.grid, plain.grid);
    ASSERT_EQ(pieceStates(listed), pieceStates(plain));
    EXPECT_EQ(listed.passChanges, plain.passChanges);
    EXPECT_EQ(listed.passDrew, plain.passDrew);
    EXPECT_EQ(listed.needCheckDelete, plain.needCheckDelete);
}

// Spawners inside the board too, where pieces and locks below them block them for a while.
Picture withInnerSpawners(Picture rows, std::mt19937& rng) {
    for (std::size_t y = 1; y < rows.size(); ++y)
        for (char& c : rows[y])
            if (rng() % 12 == 0) c = 'S';
    return rows;
}

// The pools a refill may draw from: the usual six colours, one colour alone (which keeps
// failing to fit next to its own runs), or colours with ghosts and little pieces.
enum class Pool { kColours, kOneColour, kGhostsAndLittles };

void setPool(mMapBase& b, Pool pool) {
    if (pool == Pool::kColours) return;
    b.itemPool = {};
    if (pool == Pool::kOneColour) {
        b.addItemPool(TileGID_ITEM_Normal2, 1.0f);
        return;
    }
    for (int id = TileGID_ITEM_Normal1; id <= TileGID_ITEM_Normal3; ++id) b.addItemPool(id, 0.2f);
    b.addItemPool(TileGID_ITEM_Ghost1, 0.2f);
    b.addItemPool(TileGID_ITEM_Little1, 0.2f);
}

}  // namespace

// The logic-only checkMove tries only the pieces its list says can move, and asks a spawner
// again only once its column changed; it must leave every board, draw and flag as the
// passes that walk every piece and ask every spawner leave them.
TEST_F(GravityTest, ListedLogicOnlyPassesDoWhatTheWalkOfAllDoes) {
    std::mt19937 rng(4242);
    int moved = 0, odd = 0;
    for (int trial = 0; trial < 200; ++trial) {
        SCOPED_TRACE("board " + std::to_string(trial));
        const Picture picture =
            trial % 3 == 0 ? withInnerSpawners(randomPicture(rng), rng) : randomPicture(rng);
        const std::mt19937 decoration = rng;
        const bool oddPieces = trial % 2 == 1;
        const Pool pool = static_cast<Pool>(trial / 2 % 3);
        const auto make = [&] {
            mMath::seed(static_cast<std::uint32_t>(trial));
            auto made = makePictureBoard(picture);
            made->setLogicOnly(true);
            setPool(*made, pool);
            std::mt19937 same = decoration;
            decorate(*made, same);
            if (oddPieces) odd += unsettle(*made, same);
            return made;
        };
        auto plain = make(), listed = make();
        for (int round = 0; round < 6; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            // Ghosts may be too many to refill with in one round and few enough in the next.
            plain->ghostCount = listed->ghostCount = round % 2 == 0 ? 0 : 6;
            const auto seed = static_cast<std::uint32_t>(7000 + 10 * trial + round);
            ASSERT_NO_FATAL_FAILURE(expectSameSettle(*plain, *listed, seed, moved));
            // Open the board again: take a few pieces off, the same ones on both.
            const auto& a = plain->itemBox->getChildren();
            const auto& b = listed->itemBox->getChildren();
            ASSERT_EQ(a.size(), b.size());
            for (std::size_t i = 0; i < a.size(); ++i) {
                if (rng() % 6 != 0) continue;
                plain->removeItem_pre(static_cast<mMapItem*>(a[i].get()), false);
                listed->removeItem_pre(static_cast<mMapItem*>(b[i].get()), false);
            }
            plain->quietGridValid = listed->quietGridValid = false;
        }
    }
    EXPECT_GT(moved, 3000);
    EXPECT_GT(odd, 200);
}

namespace {

// One change to a board at rest, the same on both copies: none, a piece that starts to
// animate or to wait for its drop, a piece put off the grid, a piece taken off (a hole for
// the pieces above and the spawners), or a cell left empty under a spawner.
void nudge(mMapBase& b, unsigned kind, std::size_t which) {
    const auto& children = b.itemBox->getChildren();
    if (children.empty() || kind == 0) return;
    auto* item = static_cast<mMapItem*>(children[which % children.size()].get());
    switch (kind) {
        case 1:
            item->inMove = true;
            break;
        case 2:
            item->needDropAnim = true;
            break;
        case 3:
            item->setPos(engine::Vec2(-1, item->getPos().y));
            break;
        case 4:
            b.removeItem_pre(item, false);
            break;
        default:
            for (const auto& node : b.makerBox->getChildren()) {
                const engine::Vec2 s = static_cast<const itemMaker*>(node.get())->getPos();
                if (mMapItem* below = b.getItemByPos(engine::Vec2(s.x, s.y + 1)))
                    b.removeItem_pre(below, false);
                break;
            }
    }
}

// A plain board filled from spawners over every column: at rest no cell of it can fall.
Picture fullPicture(std::mt19937& rng) {
    const int width = 3 + static_cast<int>(rng() % 9), height = 3 + static_cast<int>(rng() % 9);
    Picture rows(static_cast<std::size_t>(height),
                 std::string(static_cast<std::size_t>(width), '.'));
    rows.front() = std::string(static_cast<std::size_t>(width), 'S');
    return rows;
}

}  // namespace

// A board at rest mostly has no cell to fall from: a logic-only checkMove then lists its
// pieces only when a piece is tried wherever it stands or a spawner adds one. Whatever it
// skips, it must leave the board, the draws and the flags as the walk of all does.
TEST_F(GravityTest, ABoardAtRestDoesWhatTheWalkOfAllDoes) {
    std::mt19937 rng(9090);
    int stillStarts = 0, changes = 0;
    for (int trial = 0; trial < 120; ++trial) {
        SCOPED_TRACE("board " + std::to_string(trial));
        const Picture picture = trial % 3 == 0   ? fullPicture(rng)
                                : trial % 3 == 1 ? withInnerSpawners(randomPicture(rng), rng)
                                                 : randomPicture(rng);
        const std::mt19937 decoration = rng;
        const auto make = [&] {
            mMath::seed(static_cast<std::uint32_t>(trial));
            auto made = makePictureBoard(picture);
            made->setLogicOnly(true);
            std::mt19937 same = decoration;
            if (trial % 3 != 0) decorate(*made, same);
            return made;
        };
        auto plain = make(), listed = make();
        for (int round = 0; round < 12; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            if (round > 0) {
                const unsigned kind = rng() % 6;
                const std::size_t which = rng();
                nudge(*plain, kind, which);
                nudge(*listed, kind, which);
            }
            const auto movable = listed->movableCells();
            stillStarts += std::all_of(movable.begin(), movable.end(),
                                       [](std::uint16_t rows) { return rows == 0; });
            plain->quietGridValid = listed->quietGridValid = false;
            const auto seed = static_cast<std::uint32_t>(500 + 20 * trial + round);
            ASSERT_NO_FATAL_FAILURE(expectSameSettle(*plain, *listed, seed, changes));
        }
    }
    EXPECT_GT(stillStarts, 300);
    EXPECT_GT(changes, 1000);
}

// A slide into a column with no stop below gives the pieces above a hole in it something to
// land on: the piece above falls in the same pass, even when it comes after the slider in
// the list (drawn above the rest), so the spawners draw in the passes the walk of all has.
TEST_F(GravityTest, AFallASlideMakesPossibleComesInTheSamePass) {
    const Picture picture = {
        "##S#S#",  // a spawner over each open column
        "##1#.#",  // the piece that can fall once the slider is under the hole
        "##.#.#",  //
        "#2o#.#",  // the slider, beside the hole
        "#3.#.#",  // what holds the slider; the cell it slides into
        "## ###",  // nothing under that cell: the column runs out of the board
    };
    int changes = 0;
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const auto make = [&] {
            auto made = makePictureBoard(picture);
            made->setLogicOnly(true);
            made->itemBox->reorderChild(made->getItemByPos(engine::Vec2(2, 1)), 2);
            return made;
        };
        auto plain = make(), listed = make();
        ASSERT_NO_FATAL_FAILURE(expectSameSettle(*plain, *listed, seed, changes));
        EXPECT_EQ(drawBoard(*listed)[3][1], '1');  // it fell, then slid where the slider was
    }
}

// The spawners' cells are read once and kept from one checkMove to the next: a spawner
// moved, added or taken off between them is read anew, so the refills go where the walk of
// all (which asks every spawner every pass) puts them.
TEST_F(GravityTest, SpawnersMovedAddedOrTakenOffBetweenSettlesAreReadAnew) {
    std::mt19937 rng(8080);
    int changes = 0;
    for (int trial = 0; trial < 60; ++trial) {
        SCOPED_TRACE("board " + std::to_string(trial));
        const Picture picture = withInnerSpawners(randomPicture(rng), rng);
        const auto make = [&] {
            mMath::seed(static_cast<std::uint32_t>(trial));
            auto made = makePictureBoard(picture);
            made->setLogicOnly(true);
            return made;
        };
        auto plain = make(), listed = make();
        for (int round = 0; round < 8; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            const auto seed = static_cast<std::uint32_t>(900 + 10 * trial + round);
            ASSERT_NO_FATAL_FAILURE(expectSameSettle(*plain, *listed, seed, changes));
            // The same change on both: a spawner to another cell of the top rows, a new one,
            // or one taken off; then a few pieces taken off under the spawners.
            const unsigned kind = rng() % 3;
            const auto at = static_cast<std::size_t>(rng());
            const engine::Vec2 cell(static_cast<float>(rng() % plain->columns()),
                                    static_cast<float>(rng() % 2));
            for (mMapBase* b : {plain.get(), listed.get()}) {
                const auto& makers = b->makerBox->getChildren();
                if (kind == 1 || makers.empty()) {
                    auto maker = itemMaker::create();
                    maker->setPos(cell);
                    b->makerBox->addChild(maker.get());
                } else if (kind == 0) {
                    static_cast<itemMaker*>(makers[at % makers.size()].get())->setPos(cell);
                } else {
                    b->makerBox->removeChild(makers[at % makers.size()].get(), true);
                }
                if (mMapItem* under = b->getItemByPos(engine::Vec2(cell.x, cell.y + 1)))
                    b->removeItem_pre(under, false);
                b->quietGridValid = false;
            }
        }
    }
    EXPECT_GT(changes, 1000);
}

// A piece's fall writes what moveItemToBox writes for the cell it falls to: the grid, the
// piece's cell, tag and place on the screen.
TEST_F(GravityTest, AFallMovesAPieceAsMoveItemToBoxDoes) {
    std::mt19937 rng(31337);
    int falls = 0;
    for (int trial = 0; trial < 150; ++trial) {
        const Picture picture = randomPicture(rng);
        auto falling = makePictureBoard(picture), moved = makePictureBoard(picture);
        falling->setLogicOnly(trial % 2 == 0);
        moved->setLogicOnly(trial % 2 == 0);
        const auto& a = falling->itemBox->getChildren();
        const auto& b = moved->itemBox->getChildren();
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            auto* piece = static_cast<mMapItem*>(a[i].get());
            auto* twin = static_cast<mMapItem*>(b[i].get());
            const engine::Vec2 from = piece->getPos();
            if (!falling->fallDown(piece)) continue;
            moved->moveItemToBox(twin, piece->getPos());
            ASSERT_EQ(falling->grid, moved->grid)
                << "board " << trial << " from " << from.x << "," << from.y;
            EXPECT_EQ(twin->getPos(), piece->getPos());
            EXPECT_EQ(twin->getTag(), piece->getTag());
            EXPECT_EQ(twin->getTag(), moved->tagOf(twin->getPos()));
            EXPECT_EQ(twin->moveKind, piece->moveKind);
            if (trial % 2 == 0) {
                EXPECT_EQ(twin->getPosition(), piece->getPosition());
            }
            ++falls;
        }
    }
    EXPECT_GT(falls, 500);
}

// A logic-only refill puts its plain piece straight where the piece made at the spawner
// and its fall leave it on an animated board: the same grid, cells, tags and order.
TEST_F(GravityTest, ALogicOnlyRefillLandsWhereTheAnimatedOneFalls) {
    std::mt19937 rng(6060);
    int refills = 0;
    for (int trial = 0; trial < 150; ++trial) {
        SCOPED_TRACE("board " + std::to_string(trial));
        const Picture picture = withInnerSpawners(randomPicture(rng), rng);
        const std::mt19937 decoration = rng;
        const auto make = [&](bool logicOnly) {
            auto made = makePictureBoard(picture);
            made->setLogicOnly(logicOnly);
            std::mt19937 same = decoration;
            decorate(*made, same);
            return made;
        };
        auto animated = make(false), landed = make(true);
        for (int pass = 0; pass < 4; ++pass) {
            const std::size_t before = landed->itemBox->getChildren().size();
            const auto seed = static_cast<std::uint32_t>(300 + 10 * trial + pass);
            mMath::seed(seed);
            animated->tryMakeItem();
            const int animatedDraw = mMath::random(1000);
            mMath::seed(seed);
            landed->tryMakeItem();
            EXPECT_EQ(mMath::random(1000), animatedDraw);
            ASSERT_EQ(landed->grid, animated->grid) << "pass " << pass;
            const auto& a = animated->itemBox->getChildren();
            const auto& b = landed->itemBox->getChildren();
            ASSERT_EQ(a.size(), b.size());
            for (std::size_t i = 0; i < a.size(); ++i) {
                const auto* slow = static_cast<const mMapItem*>(a[i].get());
                const auto* fast = static_cast<const mMapItem*>(b[i].get());
                EXPECT_EQ(fast->index, slow->index);
                EXPECT_EQ(fast->getPos(), slow->getPos());
                EXPECT_EQ(fast->getTag(), slow->getTag());
                EXPECT_EQ(fast->isTargetPiece, slow->isTargetPiece);
                EXPECT_FALSE(fast->inMove);
            }
            EXPECT_EQ(landed->needCheckDelete, animated->needCheckDelete);
            refills += static_cast<int>(b.size() - before);
            landAll(*animated);
        }
    }
    EXPECT_GT(refills, 300);
}

namespace {

// The grid word of a cell worked out from its floats: the column and the row bit of its
// floor, or off the grid outside the 11 by 11 cells.
std::uint32_t gridCellByFloats(engine::Vec2 cell) {
    const bool onGrid =
        cell.x >= 0 && cell.y >= 0 && cell.x < kBoardMaxCells && cell.y < kBoardMaxCells;
    if (!onGrid) return mMapItem::kOffGrid;
    const auto x = static_cast<std::uint32_t>(std::floor(cell.x));
    const auto y = static_cast<std::uint32_t>(std::floor(cell.y));
    return x << 16 | 1u << y;
}

}  // namespace

TEST_F(GravityTest, APiecesGridCellFollowsItsCell) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        engine::Vec2 cell;
        std::uint32_t word;
    } cases[] = {
        {{0, 0}, 1u},
        {{3, 7}, 3u << 16 | 1u << 7},
        {{10, 10}, 10u << 16 | 1u << 10},
        {{-0.0f, 2}, 1u << 2},
        {{2.5f, 4.75f}, 2u << 16 | 1u << 4},
        {{-1, -1}, mMapItem::kOffGrid},
        {{-0.5f, 3}, mMapItem::kOffGrid},
        {{11, 3}, mMapItem::kOffGrid},
        {{3, 11}, mMapItem::kOffGrid},
        {{nan, 3}, mMapItem::kOffGrid},
        {{3, nan}, mMapItem::kOffGrid},
    };
    auto piece = mMapItem::createBare(1);
    EXPECT_EQ(piece->gridCell, gridCellByFloats(piece->getPos()));  // as made
    for (const auto& c : cases) {
        piece->setPos(c.cell);
        EXPECT_EQ(piece->gridCell, c.word) << c.cell.x << "," << c.cell.y;
        EXPECT_EQ(gridCellByFloats(c.cell), c.word) << c.cell.x << "," << c.cell.y;
    }
}

// Whatever moves a piece in play (falls, slides, swaps, refills, flights to the counters)
// moves its grid cell with it: after every frame of random games, animated and
// logic-only, every piece's word is its cell's.
TEST_F(GravityTest, EveryPiecesGridCellIsItsCellsAfterEveryFrameOfPlay) {
    int checked = 0, offGrid = 0;
    for (int level : {3, 11, 5, 8}) {
        for (bool logicOnly : {true, false}) {
            SCOPED_TRACE("level " + std::to_string(level) + (logicOnly ? " logic-only" : ""));
            BoardDriver driver;
            driver.setLogicOnly(logicOnly);
            mMath::seed(static_cast<std::uint32_t>(level));
            ASSERT_TRUE(driver.load(level, Game_Type_Story, static_cast<std::uint32_t>(level)));
            mMapBase& board = *driver.board();
            const auto expectWordsFollowCells = [&] {
                for (const auto& node : board.itemBox->getChildren()) {
                    const auto* item = static_cast<const mMapItem*>(node.get());
                    ASSERT_EQ(item->gridCell, gridCellByFloats(item->getPos()))
                        << "frame " << driver.framesRun() << " piece at " << item->getPos().x << ","
                        << item->getPos().y;
                    ++checked;
                    offGrid += item->gridCell == mMapItem::kOffGrid;
                }
            };
            const int moves = logicOnly ? 40 : 6;
            for (int move = 0; move < moves; ++move) {
                BoardDriver::Move m;
                if (!driver.waitStable() || !driver.pickMove(m, 30)) break;
                mMapItem* a = board.getItemByPos(engine::Vec2(m.x, m.y));
                mMapItem* b = board.getItemByPos(engine::Vec2(m.x + m.dx, m.y + m.dy));
                board.makePlayerSwap(b, a);
                for (int frame = 0; frame < BoardDriver::kMaxFramesPerTurn; ++frame) {
                    driver.step(1);
                    ASSERT_NO_FATAL_FAILURE(expectWordsFollowCells());
                    if (board.isStable && !board.isMoving() && !board.isSwapping) break;
                }
            }
        }
    }
    EXPECT_GT(checked, 100000);
    EXPECT_GT(offGrid, 0);
}
