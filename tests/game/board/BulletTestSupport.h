#pragma once
// A small hand-built board for the projectile and boss tests: 5 by 5 cells of 68, every
// cell playable, in a running scene, with a headless display that can hold a boss.
#include <vector>

#include "BoardTestSupport.h"
#include "board/BoardHudHeadless.h"
#include "board/mBoss.h"
#include "board/mMapItem.h"
#include "board/mMapItemKinds.h"

class BossHud : public BoardHudHeadless {
public:
    BoardBoss* getBoss() const override { return boss; }
    mMapBoss* boss = nullptr;
};

class BulletBoardTest : public BoardTest {
public:
    void SetUp() override {
        BoardTest::SetUp();
        mData::m_CurMode = Game_Type_Story;
        board = makeBlankBoard(5, 5);
        // Not a tutorial level, and no turn cycle: the tests play the board's part.
        board->level = 12;
        board->unschedule("tick");
        hud = engine::makeRef<BossHud>(Game_Type_Story);
        hud->setData({}, 20, _BossData());
        board->gameUI = hud;
        scene->addChild(board.get(), 1);
        scene->addChild(hud.get(), 2);
    }
    void TearDown() override {
        if (boss) boss->removeFromParent();
        boss.reset();
        hud.reset();
        board.reset();
        BoardTest::TearDown();
    }
    // A boss of the record, in the display's top panel, linked to the board.
    mMapBoss* makeBoss(int id, float factor, const std::string& attacks) {
        _BossData data;
        data.id = id;
        data.damageFactor = factor;
        data.attackList = attacks;
        boss = mMapBoss::createBoss(data);
        hud->addChild(boss.get());
        boss->setPosition(320, 880);
        boss->setMap(board.get());
        hud->boss = boss.get();
        return boss.get();
    }
    mMapItem* put(int id, int x, int y) {
        engine::RefPtr<mMapItem> item =
            isGhostId(id) ? mMapItem_Ghost::createByID(id) : mMapItem::createByID(id);
        board->addItemToBox(engine::Vec2(x, y), item.get());
        return item.get();
    }
    void fill(int id) {
        for (int x = 0; x < 5; ++x)
            for (int y = 0; y < 5; ++y) put(id, x, y);
    }
    // Frames of 1/60 s with the boss ticked as the display would.
    void run(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60) {
            engine::Director::getInstance().step(1.0f / 60);
            if (boss) boss->tick(1.0f / 60);
        }
    }

    engine::RefPtr<mMapBase> board;
    engine::RefPtr<BossHud> hud;
    engine::RefPtr<mMapBoss> boss;
};
