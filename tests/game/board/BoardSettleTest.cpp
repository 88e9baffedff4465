// When a board may settle, and what it leaves behind when it goes.
#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "board/BoardHudHeadless.h"
#include "board/mMapBase.h"
#include "board/mMapItem.h"
#include "board/mMapItemFly.h"

namespace {

// Checks that a board waits for a boss attack before settling, and that it takes its flying pieces
// along when it leaves the scene. The boss here reports an attack for as long as a test keeps its
// flag raised, and the display hands that boss to the board. The fixture puts both in the scene,
// so stepping time runs the board's own settling.
class ShootingBoss : public BoardBoss {
public:
    float getBossLife() const override { return 100; }
    bool isBigFace() const override { return false; }
    engine::Vec2 getStartPos() const override { return {300, 100}; }
    void hit(int) override {}
    bool hasBulletsInFlight() const override { return shooting; }
    bool shooting = false;
};

class ShootingBossHud : public BoardHudHeadless {
public:
    using BoardHudHeadless::BoardHudHeadless;
    BoardBoss* getBoss() const override { return boss.get(); }
    engine::RefPtr<ShootingBoss> boss;
};

class BoardSettleTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        mData::m_CurMode = Game_Type_Story;
        board = mMapBase::create();
        board->mapSize = engine::Size(4, 4);
        board->tileSize = engine::Size(68, 68);
        board->level = 12;  // no lesson on this board
        // Four colours in a pattern with no run of three and a move left.
        for (int x = 0; x < 4; ++x)
            for (int y = 0; y < 4; ++y) {
                board->addCellBits(x, y, CELL_PLAYABLE);
                // Neighbours in a row differ by one and in a column by two, modulo four: the rows
                // alternate 1 2 3 4 and 3 4 1 2, so nothing matches at the start.
                auto item = mMapItem::createByID(1 + (x + 2 * y) % 4);
                board->addItemToBox(engine::Vec2(x, y), item.get());
            }
        hud = engine::makeRef<ShootingBossHud>(Game_Type_Story);
        hud->boss = engine::makeRef<ShootingBoss>();
        hud->setData({{1, 10}}, 20, _BossData());
        hud->getTop()->addChild(hud->boss.get());
        board->gameUI = hud;
        scene->addChild(hud.get(), 2);
        scene->addChild(board.get(), 1);
    }
    void TearDown() override {
        board.reset();
        hud.reset();
        BoardTest::TearDown();
    }

    engine::RefPtr<mMapBase> board;
    engine::RefPtr<ShootingBossHud> hud;
};

TEST_F(BoardSettleTest, BoardSettlesOnlyOnceTheBossAttackHasLanded) {
    board->isStable = false;
    hud->boss->shooting = true;
    // This wait is twice the one that suffices below, so only the attack can be holding the board
    // back.
    step(2.0f);
    EXPECT_FALSE(board->isStable);
    hud->boss->shooting = false;
    step(1.0f);
    EXPECT_TRUE(board->isStable);
}

TEST_F(BoardSettleTest, LeavingTheSceneDropsTheBoardsFlights) {
    mMapItem* piece = board->getItemByPos(engine::Vec2(1, 1));
    ASSERT_NE(piece, nullptr);
    piece->isTargetPiece = true;
    piece->fly();
    ASSERT_EQ(board->ownFlights().size(), 1u);
    // The fixture still holds the board, so leaving the scene, not destruction, must clear the
    // flights, which live on a separate layer.
    board->removeFromParent();
    EXPECT_EQ(flyLayer->getChildrenCount(), 0);
}

}  // namespace
