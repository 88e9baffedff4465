// Matching: runs grouped with their crossing lines, and the power-up each shape earns
// (its id and its cell), with the achievement and the sound that go with it.
#include <gtest/gtest.h>

#include "BoardPicture.h"
#include "board/mMapBuff.h"

namespace {

class MatchShapesTest : public AudioBoardTest {
protected:
    // The board is released before the base fixture tears down; left to the member's destructor,
    // it would outlive that teardown.
    void TearDown() override {
        board.reset();
        AudioBoardTest::TearDown();
    }
    engine::RefPtr<mMapBase> board;
};

}  // namespace

// Each picture goes through the same two steps: getRemoveItemArray groups the runs, then
// tryMakeBuffByList turns the groups into power-ups. Cells are (column, row) counted from 0 with
// the border included, so the third piece of "#1111.#" in the second row is (3, 1). A line of five
// or more outranks a crossing: the L with a long arm expects 33 at (3, 3), not 32 at its corner
// (1, 3).
TEST_F(MatchShapesTest, EachShapeMakesItsPowerUpInItsCell) {
    const struct {
        const char* name;
        Picture rows;
        int groups;
        int buff;  // 0: none
        engine::Vec2 cell;
        int achievement;
        // A negative x stands for no touched piece, which is how a cascade is set up.
        engine::Vec2 touched{-1, -1};  // the swap's touched piece, if any
        // Rows that leave these out play level 10 in story mode. A row that sets them must also
        // spell out touched, as the values are filled in order.
        int level = 10, mode = Game_Type_Story;
    } cases[] = {
        {"three in a row", {"#######", "#.111.#", "#.....#", "#######"}, 1, 0, {}, 0},
        {"four in a row from a cascade: the third cell",
         {"#######", "#1111.#", "#.....#", "#######"},
         1,
         31,
         {3, 1},
         21},
        {"four in a row after a swap: the touched piece's cell",
         {"#######", "#1111.#", "#.....#", "#######"},
         1,
         31,
         {2, 1},
         21,
         {2, 1}},
        {"four in a row, touched piece outside the row: the third cell",
         {"#######", "#1111.#", "#....2#", "#######"},
         1,
         31,
         {3, 1},
         21,
         {5, 2}},
        {"four in a column after a swap",
         {"####", "#1.#", "#1.#", "#1.#", "#1.#", "####"},
         1,
         31,
         {1, 4},
         21,
         {1, 4}},
        {"five in a row: the third cell",
         {"########", "#11111.#", "#......#", "########"},
         1,
         33,
         {3, 1},
         23},
        {"seven in a row: one power-up",
         {"#########", "#1111111#", "#.......#", "#########"},
         1,
         33,
         {3, 1},
         23},
        {"five in a column", {"###", "#1#", "#1#", "#1#", "#1#", "#1#", "###"}, 1, 33, {1, 3}, 23},
        {"L of three and three: the corner",
         {"#####", "#1..#", "#1..#", "#111#", "#####"},
         1,
         32,
         {1, 3},
         22},
        {"T of three and three: the crossing",
         {"#####", "#111#", "#.1.#", "#.1.#", "#####"},
         1,
         32,
         {2, 1},
         22},
        {"L of four and three",
         {"######", "#1...#", "#1...#", "#1111#", "######"},
         1,
         32,
         {1, 3},
         22},
        {"L with a long arm of five",
         {"########", "#1.....#", "#1.....#", "#11111.#", "########"},
         1,
         33,
         {3, 3},
         23},
        {"two crossing lines of five: the horizontal rule",
         {"#######", "#..1..#", "#..1..#", "#11111#", "#..1..#", "#..1..#", "#######"},
         1,
         33,
         {3, 3},
         23},
        {"two columns joined by a row",
         {"#####", "#1.1#", "#111#", "#1.1#", "#####"},
         1,
         32,
         {1, 3},
         22},
        {"two separate runs", {"#######", "#111..#", "#.....#", "#..222#", "#######"}, 2, 0, {}, 0},
        {"little pieces run like colours",
         {"#######", "#.aaa.#", "#.....#", "#######"},
         1,
         0,
         {},
         0},
        {"a little piece never joins its colour",
         {"#######", "#.a11.#", "#.....#", "#######"},
         0,
         0,
         {},
         0},
        {"level 2 makes no power-up",
         {"#######", "#11111#", "#.....#", "#######"},
         1,
         0,
         {},
         0,
         {-1, -1},
         2},
        {"the timed mode makes nothing of four",
         {"#######", "#1111.#", "#.....#", "#######"},
         1,
         0,
         {},
         0,
         {-1, -1},
         10,
         Game_Type_Time},
        {"the timed mode still makes five",
         {"########", "#11111.#", "#......#", "########"},
         1,
         33,
         {3, 1},
         23,
         {-1, -1},
         10,
         Game_Type_Time},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new board for each case keeps the touched piece and the matched marks of the previous
        // one out of this one.
        board = makePictureBoard(c.rows, c.level, c.mode);
        // The host and the audio log outlive the board, so both are emptied; otherwise the second
        // four in a row would find two entries for achievement 21 and two sounds.
        host.achievements.clear();
        audio->calls.clear();
        // Set before the power-up is made, because it can decide the cell. With four in columns 1
        // to 4, touching (2, 1) puts the power-up there, while touching (5, 2), outside the run,
        // falls back to the third cell (3, 1).
        if (c.touched.x >= 0) board->swapItemA = board->getItemByPos(c.touched);
        const auto groups = board->getRemoveItemArray();
        EXPECT_EQ(static_cast<int>(groups.size()), c.groups);
        const auto made = board->tryMakeBuffByList(groups);
        // Runs may still be found here, as with three in a row or level 2, so the group count
        // above is checked first; what must be missing is the power-up together with its
        // achievement and sound.
        if (c.buff == 0) {
            EXPECT_TRUE(made.empty());
            EXPECT_TRUE(host.achievements.empty());
            EXPECT_EQ(sounds("sfx_spirit_4.mp3"), 0);
            continue;
        }
        // Must stop the test on failure, as the next lines read the first element.
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0]->buffId, c.buff);
        EXPECT_EQ(made[0]->getPos(), c.cell);
        // Comparing the whole list also catches an extra achievement or one reported twice.
        EXPECT_EQ(host.achievements, (std::vector<std::pair<int, int>>{{c.achievement, 1}}));
        EXPECT_EQ(sounds("sfx_spirit_4.mp3"), 1);
    }
}

// The row gives (1, 2), (2, 2), (3, 2) and the column gives (1, 1), (1, 2), (1, 3). They become
// one group in which the shared piece (1, 2) appears once, so five pieces are expected, not six.
TEST_F(MatchShapesTest, GroupsKeepLineOrderWithTheCrossingGroupAfterTheCrossingPiece) {
    board = makePictureBoard({"#####", "#1..#", "#111#", "#1..#", "#####"});
    const auto groups = board->getRemoveItemArray();
    ASSERT_EQ(groups.size(), 1u);
    std::vector<engine::Vec2> cells;
    for (const auto& item : groups[0]) cells.push_back(item->getPos());
    // The column top to bottom, the row's other pieces right after the crossing (1, 2).
    EXPECT_EQ(cells, (std::vector<engine::Vec2>{{1, 1}, {1, 2}, {2, 2}, {3, 2}, {1, 3}}));
    // The search itself marks the cells, before anything is removed, and the mark must cover both
    // arms of the crossing.
    for (const auto& c : cells)
        EXPECT_TRUE(board->getCell(static_cast<int>(c.x), static_cast<int>(c.y)) & CELL_MATCHED);
}

// Contrasts cell bits that lie outside the item id, which leave a run whole, with a mark inside
// the item part, which changes the value being compared and so splits the run.
TEST_F(MatchShapesTest, FrozenPiecesAndSticksDoNotBreakARun) {
    board = makePictureBoard({"#######", "#.111.#", "#.....#", "#######"});
    board->getItemByPos(engine::Vec2(3, 1))->setFreeze(true);
    // The wall lies between the first and second pieces of the run, and the three must still form
    // one group.
    board->addCellBits(2, 1, CELL_WALL_RIGHT | CELL_STICK);
    EXPECT_EQ(board->getRemoveItemArray().size(), 1u);
    // A piece whose item part carries a colour bullet's mark stands apart.
    board = makePictureBoard({"#######", "#.111.#", "#.....#", "#######"});
    // With (2, 1) set apart, only (3, 1) and (4, 1) still agree, and two pieces are too few for a
    // run.
    board->addCellBits(2, 1, CELL_COLOR_TARGETED);
    EXPECT_TRUE(board->getRemoveItemArray().empty());
    int start = 0, end = 0;
    // Id 0 is no piece, so the extent does not spread and both ends come back as the start column
    // 3. Starting them at 0 shows that the call writes both.
    board->getSameTiles_horizontal(0, engine::Vec2(3, 1), start, end);
    EXPECT_EQ(start, 3);
    EXPECT_EQ(end, 3);
}
