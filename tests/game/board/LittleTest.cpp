// Little pieces: three or more of one id merge into their colour piece, and each can be
// changed into it in place.
#include <gtest/gtest.h>

#include "BoardPicture.h"
#include "board/mMapItemKinds.h"

namespace {

class LittleTest : public BoardTest {
protected:
    // A picture board in the scene, with its turn cycle stopped so the test plays it.
    void make(const Picture& rows, std::vector<_SingelTarget> targets = {}) {
        board = makePictureBoard(rows, 10, Game_Type_Story, std::move(targets));
        board->unschedule("tick");
        scene->addChild(board.get(), 1);
    }
    // One removal wave as the turn cycle starts it.
    bool wave() {
        board->needCheckDelete = true;
        return board->checkDelete();
    }
    bool achieved(int type) const {
        for (const auto& a : host.achievements)
            if (a.first == type) return true;
        return false;
    }
    engine::RefPtr<mMapBase> board;
};

TEST_F(LittleTest, ARunOfLittlePiecesMergesIntoOneColourPieceAtItsCentre) {
    struct Case {
        const char* name;
        Picture rows;
        Picture after;
    };
    const Case cases[] = {
        {"a row of three",
         {"#######", "#.ccc.#", "#.....#", "#######"},
         {"#######", "#..3..#", "#.....#", "#######"}},
        {"a row of four",
         {"#######", "#bbbb.#", "#.....#", "#######"},
         {"#######", "#.2...#", "#.....#", "#######"}},
        {"a column of three",
         {"#####", "#.f.#", "#.f.#", "#.f.#", "#####"},
         {"#####", "#...#", "#.6.#", "#...#", "#####"}},
        // Little pieces match only their own id, never their colour piece.
        {"a colour piece breaks the run",
         {"#######", "#aa1a.#", "#.....#", "#######"},
         {"#######", "#aa1a.#", "#.....#", "#######"}},
        {"two colours side by side",
         {"########", "#aabb..#", "#......#", "########"},
         {"########", "#aabb..#", "#......#", "########"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.achievements.clear();
        make(c.rows);
        const bool merged = c.rows != c.after;
        EXPECT_EQ(wave(), merged);
        EXPECT_EQ(drawBoard(*board), c.after);
        EXPECT_EQ(achieved(14), merged);
        board->removeFromParent();
    }
}

TEST_F(LittleTest, AMergeHitsTheNeighboursAndFreesAFrozenLittlePiece) {
    make({"#######", "#.aaa.#", "#..1..#", "#######"}, {{1, 20}});
    mMapItem* frozen = board->getItemByPos({2, 1});
    frozen->setFreeze(true);
    mMapItem* below = board->getItemByPos({3, 2});
    EXPECT_TRUE(wave());
    EXPECT_TRUE(frozen->isCollected);
    EXPECT_FALSE(board->getCell(2, 1) & CELL_LOCKED);
    // The unfrozen little piece above it hits it: its count goes up by the hit.
    EXPECT_EQ(below->getAddNum(), 2);
    EXPECT_EQ(board->getItemByPos({3, 1})->index, 1);
}

TEST_F(LittleTest, ChangeTurnsALittlePieceIntoItsColourPieceInPlace) {
    make({"#####", "#.d.#", "#.e.#", "#####"});
    auto* little = dynamic_cast<mMapitem_Little*>(board->getItemByPos({2, 1}));
    ASSERT_NE(little, nullptr);
    auto* frozen = dynamic_cast<mMapitem_Little*>(board->getItemByPos({2, 2}));
    frozen->setFreeze(true);
    const int scoreBefore = board->score;
    little->change();
    frozen->change();
    EXPECT_TRUE(little->isCollected);
    EXPECT_TRUE(frozen->isCollected);
    mMapItem* yellow = board->getItemByPos({2, 1});
    mMapItem* cyan = board->getItemByPos({2, 2});
    ASSERT_NE(yellow, nullptr);
    ASSERT_NE(cyan, nullptr);
    EXPECT_EQ(yellow->index, 4);
    EXPECT_EQ(cyan->index, 5);
    EXPECT_EQ(dynamic_cast<mMapitem_Little*>(yellow), nullptr);
    EXPECT_TRUE(yellow->isDropAnim);  // it lands
    EXPECT_EQ(drawBoard(*board), (Picture{"#####", "#.4.#", "#.5.#", "#####"}));
    // The frozen one was freed first, with its score, and its cell unlocked.
    EXPECT_EQ(board->score, scoreBefore + 100);
    EXPECT_FALSE(board->getCell(2, 2) & CELL_LOCKED);
    EXPECT_FALSE(cyan->isFrozen);
    // Changing it again does nothing.
    little->change();
    EXPECT_EQ(board->itemBox->getChildrenCount(), 4);
}

TEST_F(LittleTest, ChangedPiecesFormRunsAtTheNextWave) {
    make({"######", "#1a1.#", "#....#", "######"});
    static_cast<mMapitem_Little*>(board->getItemByPos({2, 1}))->change();
    EXPECT_TRUE(wave());
    EXPECT_EQ(drawBoard(*board), (Picture{"######", "#....#", "#....#", "######"}));
}

}  // namespace
