// The gun and its shot: what a shot raises, where it stops, and how the gun waits for it.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "BoardTestSupport.h"
#include "board/BoardDriver.h"
#include "board/BoardHudHeadless.h"
#include "board/mBulletForGun.h"
#include "board/mMapItemKinds.h"

namespace {

// A 7 by 7 board whose outer ring is part of the map, every cell holding a target piece
// of colour 1 or 2, in a running scene; the turn cycle is not running.
class GunTest : public BoardTest {
protected:
    static constexpr int kSide = 7;

    void SetUp() override {
        BoardTest::SetUp();
        mData::m_CurMode = Game_Type_Story;
        board = makeBlankBoard(kSide, kSide, false);
        board->targets = {{1, 50}, {2, 50}};
        board->unschedule("tick");
        board->gameUI = BoardHudHeadless::create(Game_Type_Story);
        board->gameUI->setData(board->targets, 20, _BossData());
        scene->addChild(board.get(), 1);
    }
    void TearDown() override {
        board.reset();
        BoardTest::TearDown();
    }
    // The gun at a cell, turned, and colour pieces everywhere else.
    mMapitem_Gun* build(int gx, int gy, int rotation) {
        for (int x = 0; x < kSide; ++x) {
            for (int y = 0; y < kSide; ++y) {
                board->addCellBits(x, y, CELL_PLAYABLE);
                engine::RefPtr<mMapItem> item;
                if (x == gx && y == gy) {
                    item = mMapitem_Gun::createByID(TileGID_ITEM_Gun);
                    item->body->setRotation(static_cast<float>(rotation));
                } else {
                    item = mMapItem::createByID(1 + (x + y) % 2);
                }
                board->addItemToBox(engine::Vec2(x, y), item.get());
            }
        }
        board->addCellBits(gx, gy, CELL_LOCKED);
        return static_cast<mMapitem_Gun*>(board->getItemByPos(engine::Vec2(gx, gy)));
    }
    // Frames of dt with the gun ticked as the board does, until its shot is gone.
    void fly(mMapitem_Gun* gun, float dt, float limit = 3) {
        for (float t = 0; t < limit && (gun->bullet || !gun->isLogicDone); t += dt) {
            engine::Director::getInstance().step(dt);
            gun->tick(dt);
        }
    }
    // The cells whose piece now counts 2.
    std::set<std::pair<int, int>> raised() const {
        std::set<std::pair<int, int>> out;
        for (int x = 0; x < kSide; ++x)
            for (int y = 0; y < kSide; ++y)
                if (mMapItem* p = board->getItemByPos(engine::Vec2(x, y));
                    p && p->getAddNum() > 1) {
                    EXPECT_EQ(p->getAddNum(), 2) << x << "," << y;
                    out.emplace(x, y);
                }
        return out;
    }

    engine::RefPtr<mMapBase> board;
};

TEST_F(GunTest, TheShotRaisesEveryPieceOnItsLineOnceAndStopsAtWallsAndTheRing) {
    using Cells = std::set<std::pair<int, int>>;
    struct Wall {
        int x, y;
        CellBits bit;
    };
    struct Case {
        const char* name;
        int gx, gy, rotation;
        std::vector<Wall> walls;
        Cells raised;
    };
    const Case cases[] = {
        {"up to the ring", 3, 5, 0, {}, {{3, 4}, {3, 3}, {3, 2}, {3, 1}}},
        {"right to the ring", 1, 3, 90, {}, {{2, 3}, {3, 3}, {4, 3}, {5, 3}}},
        {"down to the ring", 2, 1, 180, {}, {{2, 2}, {2, 3}, {2, 4}, {2, 5}}},
        {"left to the ring", 5, 2, 270, {}, {{4, 2}, {3, 2}, {2, 2}, {1, 2}}},
        {"up into a wall", 3, 5, 0, {{3, 2, CELL_WALL_BELOW}}, {{3, 4}, {3, 3}}},
        {"right into a wall", 1, 3, 90, {{3, 3, CELL_WALL_RIGHT}}, {{2, 3}, {3, 3}}},
        {"down into a wall", 2, 1, 180, {{2, 3, CELL_WALL_BELOW}}, {{2, 2}, {2, 3}}},
        {"left into a wall", 5, 2, 270, {{2, 2, CELL_WALL_RIGHT}}, {{4, 2}, {3, 2}}},
        // A wall on the gun's own edge in front stops the shot on its first crossing...
        {"wall in front of the gun", 1, 3, 90, {{1, 3, CELL_WALL_RIGHT}}, {}},
        {"wall above the gun", 3, 5, 0, {{3, 4, CELL_WALL_BELOW}}, {}},
        // ...and one behind it is never looked at.
        {"wall behind the gun",
         3,
         5,
         0,
         {{3, 5, CELL_WALL_BELOW}},
         {{3, 4}, {3, 3}, {3, 2}, {3, 1}}},
        // Walls beside the line are no concern of the shot.
        {"wall beside the line",
         3,
         5,
         0,
         {{3, 3, CELL_WALL_RIGHT}, {2, 3, CELL_WALL_RIGHT}},
         {{3, 4}, {3, 3}, {3, 2}, {3, 1}}},
    };
    for (const float dt : {1.0f / 60, 1.0f / 600, 2.0f}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << " dt " << dt);
            board->itemBox->removeAllChildren();
            board->effectBox->removeAllChildren();
            board->grid.fill(0);
            mMapitem_Gun* gun = build(c.gx, c.gy, c.rotation);
            for (const Wall& w : c.walls) board->addCellBits(w.x, w.y, w.bit);
            gun->doLogic();
            fly(gun, dt);
            EXPECT_EQ(gun->bullet, nullptr);
            EXPECT_EQ(raised(), c.raised);
            EXPECT_EQ(gun->getAddNum(), 1);  // the gun refuses the count
            EXPECT_EQ(logged("子弹撞棍了"), !c.walls.empty() && c.raised.size() < 4);
            logText.clear();
        }
    }
}

TEST_F(GunTest, TheGunWaitsForItsShot) {
    mMapitem_Gun* gun = build(3, 5, 0);
    EXPECT_TRUE(logged("gun init"));
    gun->doLogic();
    ASSERT_NE(gun->bullet, nullptr);
    engine::RefPtr<mBulletForGun> shot = gun->bullet;
    EXPECT_EQ(shot->getParent(), board->effectBox);
    EXPECT_FALSE(shot->isVisible());
    EXPECT_TRUE(gun->inMove);
    EXPECT_FALSE(gun->isLogicDone);
    EXPECT_EQ(static_cast<BoardArmature*>(gun->body)->getCurrentMovement(), "pao_d");
    const engine::Vec2 start = shot->getPosition();
    EXPECT_EQ(start, board->cellCentre({3, 5}));
    // The gun's turn that comes while its shot is out fires nothing more.
    gun->doLogic();
    EXPECT_EQ(gun->bullet, shot);
    // The pause before the shot leaves.
    for (int i = 0; i < 15; ++i) {
        engine::Director::getInstance().step(1.0f / 60);
        gun->tick(1.0f / 60);
    }
    EXPECT_FALSE(shot->isVisible());
    EXPECT_EQ(shot->getPosition(), start);
    EXPECT_TRUE(raised().empty());
    for (int i = 0; i < 6; ++i) {
        engine::Director::getInstance().step(1.0f / 60);
        gun->tick(1.0f / 60);
    }
    EXPECT_TRUE(shot->isVisible());
    EXPECT_GT(shot->getPositionY(), start.y);
    EXPECT_EQ(shot->getPositionX(), start.x);
    fly(gun, 1.0f / 60);
    EXPECT_EQ(shot->getParent(), nullptr);
    EXPECT_FALSE(gun->inMove);
    EXPECT_TRUE(gun->isLogicDone);
    EXPECT_EQ(raised().size(), 4u);
    // The next turn fires again, and counts the line once more.
    gun->doLogic();
    fly(gun, 1.0f / 60);
    EXPECT_EQ(board->getItemByPos({3, 4})->getAddNum(), 3);
}

TEST_F(GunTest, FrozenAndUncountedPiecesRefuseTheShot) {
    mMapitem_Gun* gun = build(3, 5, 0);
    board->getItemByPos({3, 3})->setFreeze(true);
    board->getItemByPos({3, 2})->isTargetPiece = false;
    board->getItemByPos({3, 1})->removeFromParent();  // an empty cell is passed over
    board->clearCellBits(3, 1, CELL_ID_MASK | CELL_OCCUPIED);
    gun->doLogic();
    fly(gun, 1.0f / 60);
    EXPECT_EQ(raised(), (std::set<std::pair<int, int>>{{3, 4}}));
}

TEST_F(GunTest, ALogicOnlyBoardFiresTheWholeShotAtOnce) {
    board->setLogicOnly(true);
    mMapitem_Gun* gun = build(1, 3, 90);
    gun->doLogic();
    EXPECT_EQ(gun->bullet, nullptr);
    EXPECT_FALSE(gun->inMove);
    EXPECT_TRUE(gun->isLogicDone);
    EXPECT_EQ(raised().size(), 4u);
    EXPECT_EQ(board->effectBox->getChildrenCount(), 0);
}

TEST_F(GunTest, ALogicOnlyGunFiresEveryTurnAlongItsLineOfTheMoment) {
    // Turn after turn the shot starts from the gun again, along the line the gun faces
    // then, and stops at a wall put up meanwhile.
    board->setLogicOnly(true);
    mMapitem_Gun* gun = build(3, 3, 0);
    struct Turn {
        int rotation;
        bool wallAbove;  // a wall between the gun and the cell above it
    };
    const Turn turns[] = {{0, false},   {90, false}, {90, false}, {180, false},
                          {270, false}, {0, false},  {0, true}};
    for (const Turn& turn : turns) {
        SCOPED_TRACE(testing::Message() << "rotation " << turn.rotation);
        gun->body->setRotation(static_cast<float>(turn.rotation));
        if (turn.wallAbove) board->addCellBits(3, 2, CELL_WALL_BELOW);
        gun->doLogic();
        EXPECT_EQ(gun->bullet, nullptr);
        EXPECT_FALSE(gun->inMove);
        EXPECT_TRUE(gun->isLogicDone);
        EXPECT_EQ(board->effectBox->getChildrenCount(), 0);
    }
    // Up twice (the third time the wall stops it), right twice, down and left once each.
    const std::map<std::pair<int, int>, int> counts = {
        {{3, 2}, 3}, {{3, 1}, 3}, {{4, 3}, 3}, {{5, 3}, 3},
        {{3, 4}, 2}, {{3, 5}, 2}, {{2, 3}, 2}, {{1, 3}, 2},
    };
    for (int x = 0; x < kSide; ++x) {
        for (int y = 0; y < kSide; ++y) {
            const auto it = counts.find({x, y});
            EXPECT_EQ(board->getItemByPos(engine::Vec2(x, y))->getAddNum(),
                      it == counts.end() ? 1 : it->second)
                << x << "," << y;
        }
    }
}

TEST_F(GunTest, AGunThatLeavesTakesItsShotWithIt) {
    mMapitem_Gun* gun = build(3, 5, 0);
    gun->doLogic();
    engine::RefPtr<mBulletForGun> shot = gun->bullet;
    gun->removeFromParent();
    EXPECT_EQ(shot->getParent(), nullptr);
}

// The guns of a level fire on its first frame, and the board settles only once their
// shots have stopped.
TEST_F(BoardTest, TheGunsOfALevelFireOnTheFirstFrame) {
    engine::FileUtils::getInstance().setResourceRoots(
        {PAVIX_GENERATED_ASSETS, PAVIX_SOURCE_ASSETS});
    BoardDriver driver;
    ASSERT_TRUE(driver.load(12, Game_Type_Story, 3));
    driver.setCheckEveryFrame(true);
    mMapitem_Gun* gun = nullptr;
    for (const auto& node : driver.board()->itemBox->getChildren())
        if (auto* g = dynamic_cast<mMapitem_Gun*>(node.get())) gun = g;
    ASSERT_NE(gun, nullptr);
    driver.step();
    EXPECT_NE(gun->bullet, nullptr);
    EXPECT_TRUE(driver.board()->isMoving());  // the shot holds the board
    ASSERT_TRUE(driver.waitStable());
    EXPECT_EQ(gun->bullet, nullptr);
    EXPECT_TRUE(gun->isLogicDone);
    EXPECT_EQ(driver.firstFault(), "");
    EXPECT_TRUE(logged("   tar "));
}

}  // namespace
