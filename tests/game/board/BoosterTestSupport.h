#pragma once
// Booster tests: a picture board raised 200 units above the screen's bottom (so its cells lie
// above the bar's description panel) with the booster bar in the scene, a display that can
// hold a boss, a recording audio backend and taps on cells.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "BoardPicture.h"
#include "board/BoardHudHeadless.h"
#include "board/mBoss.h"
#include "board/mMapProps.h"
#include "board/mMapPropsBoosters.h"
#include "board/mMapPropsOffer.h"

// A display whose boss the test chooses (a real boss, or a stand-in showing its big face).
class BoosterHud : public BoardHudHeadless {
public:
    BoardBoss* getBoss() const override { return boss; }
    BoardBoss* boss = nullptr;
};

class BoosterTest : public AudioBoardTest {
protected:
    void SetUp() override {
        AudioBoardTest::SetUp();
        headlessBoosterOffer().clear();
    }
    void TearDown() override {
        if (bar) bar->removeFromParent();
        bar.reset();
        if (boss) boss->removeFromParent();
        boss.reset();
        if (board) board->removeFromParent();
        board.reset();
        hud.reset();
        headlessBoosterOffer().clear();
        AudioBoardTest::TearDown();
    }

    // The board of a picture with the bar of six booster ids; the board's own turn is off
    // unless asked for, so a test sees what the booster itself did.
    mMapBase& build(const Picture& rows, std::array<int, mMapProps::kSlots> ids, bool turns = false,
                    int moves = 30) {
        board = makePictureBoard(rows, 10, Game_Type_Story, {}, moves);
        hud = engine::makeRef<BoosterHud>(Game_Type_Story);
        hud->setMap(board.get());
        hud->setData(board->targets, moves, _BossData());
        board->gameUI = hud;
        if (!turns) board->unschedule("tick");
        board->setPosition(0, 200);
        board->isStable = true;
        scene->addChild(board.get(), 1);
        bar = mMapProps::create();
        bar->setMap(board.get());
        bar->setmProps(ids);
        scene->addChild(bar.get(), 2);
        return *board;
    }
    // A living boss in the display, for the rocket.
    mMapBoss* addBoss() {
        _BossData data;
        data.id = 1;
        data.damageFactor = 1;
        data.attackList = "20x1";
        boss = mMapBoss::createBoss(data);
        scene->addChild(boss.get(), 3);
        boss->setPosition(320, 880);
        boss->setMap(board.get());
        hud->boss = boss.get();
        return boss.get();
    }

    engine::Vec2 screenOf(int x, int y) const { return onScreen(*board, x, y); }
    void tap(int x, int y) { tapAt(screenOf(x, y)); }
    int idAt(int x, int y) const { return static_cast<int>(board->getCell(x, y) & CELL_ID_MASK); }
    mMapItem* itemAt(int x, int y) const {
        return board->getItemByPos(engine::Vec2(static_cast<float>(x), static_cast<float>(y)));
    }
    static int& held(int id) { return mData::m_zPropNum[static_cast<std::size_t>(id - 1)]; }
    static int& given(int id) { return mData::m_zPresentProp[static_cast<std::size_t>(id - 1)]; }
    // The projectiles of a kind on the fly layer.
    template <class T>
    int flying() const {
        int n = 0;
        for (const auto& child : flyLayer->getChildren())
            if (dynamic_cast<T*>(child.get())) ++n;
        return n;
    }

    engine::RefPtr<mMapBase> board;
    engine::RefPtr<BoosterHud> hud;
    engine::RefPtr<mMapProps> bar;
    engine::RefPtr<mMapBoss> boss;
};
