// Ghosts in their turn: who eats whom, what the grid says during and after the walk, the
// stun count, and a level with ghosts played through the turn cycle.
#include <gtest/gtest.h>

#include <set>

#include "BulletTestSupport.h"
#include "board/BoardDriver.h"
#include "board/mMapItemKinds.h"

namespace {

class GhostTest : public BulletBoardTest {
protected:
    mMapItem_Ghost* ghost(int id, int x, int y) {
        auto* g = dynamic_cast<mMapItem_Ghost*>(put(id, x, y));
        g->canSelect = false;
        return g;
    }
    // Frames of 1/60 s with every piece ticked, as the board's own step does.
    void frames(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60) {
            engine::Director::getInstance().step(1.0f / 60);
            for (const auto& node : board->itemBox->getChildren()) {
                auto* item = static_cast<mMapItem*>(node.get());
                if (!item->isCollected && !item->isFlying) item->tick(1.0f / 60);
            }
        }
    }
    // Runs until the ghost has landed (or two seconds have passed).
    void land(mMapItem_Ghost* g) {
        for (int i = 0; i < 120 && !g->isLogicDone; ++i) frames(1.0f / 60);
    }
    static std::string look(const mMapItem* item) {
        auto* armature = dynamic_cast<BoardArmature*>(item->body);
        return armature ? armature->getCurrentMovement() : "";
    }
    CellBits word(int x, int y) const { return board->getCell(x, y); }
};

TEST_F(GhostTest, AGhostWalksOntoAPieceOfItsColourAndEatsIt) {
    mMapItem_Ghost* g = ghost(13, 0, 0);
    mMapItem* prey = put(1, 4, 3);
    mMapItem* other = put(2, 1, 0);
    mMapItem* little = put(7, 2, 2);  // the little piece of the same colour is no prey
    EXPECT_TRUE(logged("ghost init"));
    EXPECT_EQ(g->getLocalZOrder(), mMapItem_Ghost::kGhostZOrder);

    g->doLogic();
    EXPECT_FALSE(g->isLogicDone);
    EXPECT_TRUE(g->inMove);
    EXPECT_TRUE(board->isMoving());
    // During the walk the grid names one piece per cell: the ghost still stands in its own
    // cell, the prey in its cell, which is reserved.
    EXPECT_EQ(word(0, 0) & (CELL_ID_MASK | CELL_OCCUPIED), 13u | CELL_OCCUPIED);
    EXPECT_TRUE(word(4, 3) & CELL_GHOST_TARGET);
    EXPECT_EQ(word(4, 3) & CELL_ID_MASK, 1u);
    EXPECT_EQ(board->getItemByPos({4, 3}), prey);

    frames(0.1f);
    EXPECT_FALSE(g->isLogicDone);  // it starts slowly and speeds up
    land(g);
    ASSERT_TRUE(g->isLogicDone);
    EXPECT_FALSE(g->inMove);
    EXPECT_EQ(g->getPos(), engine::Vec2(4, 3));
    EXPECT_EQ(g->getTag(), board->tagOf({4, 3}));
    EXPECT_EQ(word(4, 3) & (CELL_ID_MASK | CELL_OCCUPIED | CELL_GHOST_TARGET), 13u | CELL_OCCUPIED);
    EXPECT_EQ(word(0, 0) & (CELL_ID_MASK | CELL_OCCUPIED), 0u);
    EXPECT_TRUE(prey->isCollected);
    EXPECT_FALSE(other->isCollected);
    EXPECT_FALSE(little->isCollected);
    EXPECT_EQ(board->getItemByPos({4, 3}), g);
    // Standing on the prey's cell centre, anchored at its bottom.
    const engine::Vec2 centre = board->cellCentre({4, 3});
    EXPECT_NEAR(g->getPositionX(), centre.x, 0.01);
    EXPECT_NEAR(g->getPositionY(), centre.y - 34, 0.01);
}

TEST_F(GhostTest, NoPreyLeftMeansNothingHappens) {
    mMapItem_Ghost* g = ghost(14, 2, 2);
    put(2, 0, 0)->setFreeze(true);
    put(2, 1, 0)->isFlying = true;
    put(2, 2, 0)->isCollected = true;
    put(2, 3, 0);
    board->addCellBits(3, 0, CELL_GHOST_TARGET);  // another ghost goes there
    put(1, 4, 0);
    put(8, 4, 4);
    // A ghost added before the board ran has not been sorted above the pieces yet.
    g->setLocalZOrder(0);
    g->doLogic();
    EXPECT_TRUE(g->isLogicDone);
    EXPECT_FALSE(g->inMove);
    EXPECT_EQ(g->getPos(), engine::Vec2(2, 2));
    EXPECT_EQ(g->getLocalZOrder(), mMapItem_Ghost::kGhostZOrder);
    EXPECT_EQ(word(2, 2) & CELL_ID_MASK, 14u);
}

TEST_F(GhostTest, TwoGhostsOfOneColourNeverPickTheSamePiece) {
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        mMath::seed(seed);
        board->itemBox->removeAllChildren();
        board->grid.fill(0);
        for (int x = 0; x < 5; ++x)
            for (int y = 0; y < 5; ++y) board->addCellBits(x, y, CELL_PLAYABLE);
        mMapItem_Ghost* a = ghost(15, 0, 0);
        mMapItem_Ghost* b = ghost(15, 4, 4);
        mMapItem* p = put(3, 2, 1);
        mMapItem* q = put(3, 1, 3);
        a->doLogic();
        b->doLogic();
        land(a);
        land(b);
        EXPECT_NE(a->getPos(), b->getPos());
        EXPECT_TRUE(p->isCollected);
        EXPECT_TRUE(q->isCollected);
        // With one piece left for two ghosts, the second stays.
        mMapItem_Ghost* c = ghost(15, 4, 0);
        mMapItem_Ghost* d = ghost(15, 0, 4);
        put(3, 2, 2);
        c->doLogic();
        d->doLogic();
        EXPECT_NE(c->inMove, d->inMove);
        land(c);
        land(d);
        EXPECT_TRUE(c->getPos() == engine::Vec2(2, 2) || d->getPos() == engine::Vec2(2, 2));
    }
}

TEST_F(GhostTest, LandingOnALockedCellUnlocksIt) {
    mMapItem_Ghost* g = ghost(16, 0, 2);
    put(4, 3, 2);
    board->addCellBits(3, 2, CELL_LOCKED);
    g->doLogic();
    land(g);
    EXPECT_EQ(g->getPos(), engine::Vec2(3, 2));
    EXPECT_FALSE(word(3, 2) & CELL_LOCKED);
    EXPECT_TRUE(word(3, 2) & CELL_PLAYABLE);  // the cell keeps what belongs to it
}

TEST_F(GhostTest, AStunnedGhostSkipsTwoTurnsAndWakesInTheSecond) {
    mMapItem_Ghost* g = ghost(17, 0, 0);
    put(5, 4, 4);
    g->hitBy(nullptr);
    EXPECT_EQ(g->stunTurns, 2);
    EXPECT_EQ(look(g), "feng5_d");
    g->doLogic();
    EXPECT_EQ(g->stunTurns, 1);
    EXPECT_EQ(look(g), "feng5_d");
    EXPECT_TRUE(g->isLogicDone);
    g->doLogic();
    EXPECT_EQ(g->stunTurns, 0);
    EXPECT_EQ(look(g), "feng5_p");
    EXPECT_EQ(g->getPos(), engine::Vec2(0, 0));
    g->doLogic();  // the third turn: it eats again
    land(g);
    EXPECT_EQ(g->getPos(), engine::Vec2(4, 4));
}

TEST_F(GhostTest, AStunnedGhostHitAgainDiesAlsoInTheTurnItWouldWake) {
    mMapItem_Ghost* g = ghost(18, 1, 1);
    g->hitBy(nullptr);
    g->doLogic();
    ASSERT_EQ(g->stunTurns, 1);
    g->hitBy(nullptr);
    EXPECT_TRUE(g->isCollected);
    EXPECT_EQ(word(1, 1) & (CELL_ID_MASK | CELL_OCCUPIED), 0u);
}

TEST_F(GhostTest, AWalkInProgressIsNotStartedAgain) {
    mMapItem_Ghost* g = ghost(13, 0, 0);
    put(1, 4, 4);
    mMapItem* second = put(1, 0, 4);
    g->doLogic();
    const engine::Vec2 first = g->walkTarget;
    g->doLogic();
    EXPECT_EQ(g->walkTarget, first);
    land(g);
    EXPECT_EQ(g->getPos(), first);
    EXPECT_EQ(second->isCollected, first == engine::Vec2(0, 4));
}

TEST_F(GhostTest, ALogicOnlyBoardLandsTheGhostAtOnce) {
    board->setLogicOnly(true);
    mMapItem_Ghost* g = ghost(13, 0, 0);
    mMapItem* prey = put(1, 3, 3);
    g->doLogic();
    EXPECT_TRUE(g->isLogicDone);
    EXPECT_FALSE(g->inMove);
    EXPECT_EQ(g->getPos(), engine::Vec2(3, 3));
    EXPECT_TRUE(prey->isCollected);
}

// Level 11 played through the turn cycle: the ghosts walk in the turn's piece logic, the
// board waits for them, and every frame of it stays consistent.
TEST_F(BoardTest, GhostsOfLevelElevenEatInEveryTurn) {
    engine::FileUtils::getInstance().setResourceRoots(
        {PAVIX_GENERATED_ASSETS, PAVIX_SOURCE_ASSETS});
    BoardDriver driver;
    ASSERT_TRUE(driver.load(11, Game_Type_Story, 7));
    driver.setCheckEveryFrame(true);
    const auto ghostCells = [&driver] {
        std::set<std::pair<int, int>> cells;
        for (const auto& node : driver.board()->itemBox->getChildren()) {
            auto* item = static_cast<mMapItem*>(node.get());
            if (isGhostId(item->index) && !item->isCollected)
                cells.emplace(static_cast<int>(item->getPos().x),
                              static_cast<int>(item->getPos().y));
        }
        return cells;
    };
    ASSERT_TRUE(driver.waitStable());
    const auto start = ghostCells();
    ASSERT_EQ(start.size(), 2u);
    int turnsWithAWalk = 0;
    for (int i = 0; i < 6; ++i) {
        const auto before = ghostCells();
        BoardDriver::Move m;
        ASSERT_TRUE(driver.pickMove(m));
        ASSERT_TRUE(driver.play(m));
        ASSERT_EQ(driver.firstFault(), "");
        for (const auto& node : driver.board()->itemBox->getChildren()) {
            auto* item = static_cast<mMapItem*>(node.get());
            EXPECT_TRUE(item->isLogicDone);
            if (isGhostId(item->index)) {
                EXPECT_FALSE(item->inMove);
            }
        }
        if (ghostCells() != before) ++turnsWithAWalk;
        if (driver.board()->isWin()) break;
    }
    EXPECT_GE(turnsWithAWalk, 3);
}

}  // namespace
