// The boss levels played with random moves against the real boss in the level's own
// display: its attacks land on the board, it is stunned, and its big face opens and takes
// swipes, with the board checked for consistency after every frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "board/BoardDriver.h"
#include "board/ShippedLevels.h"
#include "board/mBoss.h"
#include "game/board/BoardTestSupport.h"
#include "play/EndMenus.h"
#include "play/SceneGame.h"
#include "play/mGameUI.h"
#include "support/SoakMoves.h"

namespace {

// The level scene's display, so the level has its real boss.
class PlayHost : public RecordingBoardHost {
public:
    engine::RefPtr<BoardHud> createHud(int gameType) override {
        return mGameUI::createByType(static_cast<Game_Type>(gameType));
    }
};

// The end menus are not what is soaked here: count them and open nothing.
class CountingEndMenus : public EndMenus {
public:
    void openStoryWin(mGameUI&, int, unsigned, const std::vector<int>&) override { ++opened; }
    void openStepOver(mGameUI&) override { ++opened; }
    void openStoryLose(mGameUI&) override { ++opened; }
    void openChallengeWin(mGameUI&, int, unsigned, const std::vector<int>&) override { ++opened; }
    void openNoBrainOver(mGameUI&, int) override { ++opened; }
    int opened = 0;
};

// What a soak of one level saw the boss do.
struct BossSeen {
    int attacks = 0;
    int frozen = 0;
    int stuns = 0;
    int bigFaces = 0;
    int swipes = 0;
    int games = 0;
    int forced = 0;
};

class BossSoakTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        engine::FileUtils::getInstance().setResourceRoots(
            {PAVIX_GENERATED_ASSETS, PAVIX_SOURCE_ASSETS});
        playHost.flyLayer = flyLayer.get();
        setBoardHost(&playHost);
        setEndMenus(&menus);
    }
    void TearDown() override {
        leave();
        driver.reset();
        setEndMenus(nullptr);
        BoardTest::TearDown();
    }

    // Loads the level into the driver and stands its display in the scene, as the level
    // scene has it: the boss ticks with the display.
    mMapBoss* enter(int level, std::uint32_t seed) {
        leave();
        if (!driver->load(level, Game_Type_Story, seed)) return nullptr;
        driver->setCheckEveryFrame(true);
        mMapBase* board = driver->board();
        if (!board->gameUI) return nullptr;
        hud = board->gameUI;
        scene->addChild(hud.get(), 2);
        // The board in the display's free area, as the level scene places it, so no tap on
        // its lower rows lands on the booster bar.
        auto* ui = dynamic_cast<mGameUI*>(hud.get());
        if (!ui) return nullptr;
        SceneGame::fitBoard(*board, ui->getCenterRect(), 1);
        return dynamic_cast<mMapBoss*>(hud->getBoss());
    }
    void leave() {
        if (!hud) return;
        hud->removeFromParent();
        hud.reset();
    }

    bool over() const {
        mMapBase* board = driver->board();
        return board->isWin() || board->gameUI->getStepOver();
    }
    // Steps until the boss's projectiles have landed; false when they never do. An attack
    // on the last move waits with the display behind the end menu: the level is over.
    bool landBullets(mMapBoss& boss) {
        for (int i = 0; i < 60 * 20 && boss.hasBulletsInFlight() && !over(); ++i) driver->step();
        return !boss.hasBulletsInFlight() || over();
    }

    // Slaps the big face with swipes from side to side (or, without slap, lets its clock run
    // out) until the phase is over and the face has gone home; false when it never ends.
    bool swipeFace(mMapBoss& boss, BossSeen& seen, bool slap) {
        engine::TouchDispatcher& touches = engine::Director::getInstance().getTouchDispatcher();
        const int id = 7000 + seen.bigFaces;
        const float y = 400;
        float x = 320;
        bool down = false;
        const int before = boss.faceHits;
        int frame = 0;
        for (; frame < 60 * 30 && boss.isBigFace(); ++frame) {
            if (slap && boss.isSwipeOpen()) {
                if (!down) {
                    touches.touchBegan(id, engine::Vec2(x, y));
                    down = true;
                } else if (frame % 4 == 0) {
                    x = x < 320 ? 500 : 140;
                    touches.touchMoved(id, engine::Vec2(x, y));
                }
            }
            driver->step();
        }
        if (down) touches.touchEnded(id, engine::Vec2(x, y));
        seen.swipes += boss.faceHits - before;
        // The face going home ends the phase (and the stun) when its movement is over.
        for (; frame < 60 * 40 && boss.getPlayingMovement() == "suohui"; ++frame) driver->step();
        return !boss.isBigFace() && boss.getPlayingMovement() != "suohui";
    }

    int frozenPieces() const {
        int n = 0;
        for (const auto& node : driver->board()->itemBox->getChildren()) {
            const auto* item = static_cast<const mMapItem*>(node.get());
            if (!item->isCollected && item->isFrozen) ++n;
        }
        return n;
    }

    // Plays moves random moves on a boss level, new games when one ends. A game that has not
    // seen the boss stunned by its third move stuns it, and one whose boss is stunned with
    // no big face yet gets the damage that opens it, as a player landing hits would.
    BossSeen soak(int level, bool logicOnly, int moves);

    std::unique_ptr<BoardDriver> driver = std::make_unique<BoardDriver>();
    engine::RefPtr<BoardHud> hud;
    PlayHost playHost;
    CountingEndMenus menus;
};

BossSeen BossSoakTest::soak(int level, bool logicOnly, int moves) {
    BossSeen seen;
    driver->setLogicOnly(logicOnly);
    std::uint32_t seed = 5000 + static_cast<std::uint32_t>(level);
    mMapBoss* boss = enter(level, seed);
    EXPECT_NE(boss, nullptr) << "level " << level << " has no boss";
    if (!boss) return seen;
    seen.games = 1;
    int movesThisGame = 0, stunsThisGame = 0, facesThisGame = 0;
    bool wasStunned = false;
    for (int played = 0; played < moves;) {
        if (!driver->firstFault().empty()) break;
        if (boss->isBigFace()) {
            ++seen.bigFaces;
            ++facesThisGame;
            // Every other face goes unslapped, but level 0's clock waits for the first swipe.
            const bool slap = level == 0 || seen.bigFaces % 2 == 1;
            const float life = boss->getBossLife();
            if (!swipeFace(*boss, seen, slap)) {
                ADD_FAILURE() << "the big face never ended";
                break;
            }
            if (!slap) {
                EXPECT_FLOAT_EQ(boss->getBossLife(), life) << "an unslapped face lost life";
            }
            continue;
        }
        EXPECT_TRUE(landBullets(*boss)) << "the attack never landed";
        BoardDriver::Move m;
        if (!driver->waitStable() || !driver->pickMove(m, 10)) {
            const BoardDriver::Result r = driver->result();
            EXPECT_TRUE(r.won || r.outOfMoves) << "the board did not settle";
            if (!(r.won || r.outOfMoves)) break;
            if (r.won) {
                EXPECT_LE(boss->getBossLife(), 0.f);
            }
            // Every game takes a move at least, so this ends.
            if (seen.games > moves) {
                ADD_FAILURE() << "games end without a move";
                break;
            }
            boss = enter(level, ++seed);
            if (!boss) break;
            ++seen.games;
            movesThisGame = stunsThisGame = facesThisGame = 0;
            wasStunned = false;
            continue;
        }
        if (movesThisGame >= 2 && stunsThisGame == 0 && boss->bossStunTurns == 0 && !boss->isDead) {
            boss->setStun(true);
            ++seen.forced;
        } else if (boss->bossStunTurns > 0 && facesThisGame == 0 && !boss->isDead &&
                   boss->bigfaceCount < mMapBoss::kBigFaceDamage) {
            boss->bigfaceCount = mMapBoss::kBigFaceDamage;
            ++seen.forced;
        }
        const bool stunned = boss->bossStunTurns > 0;
        if (stunned && !wasStunned) {
            ++seen.stuns;
            ++stunsThisGame;
        }
        wasStunned = stunned;
        const int frozenBefore = frozenPieces();
        if (!driver->play(m)) {
            mMapBase* b = driver->board();
            ADD_FAILURE() << "move " << played << " refused: (" << m.x << "," << m.y << ")+("
                          << m.dx << "," << m.dy << ") face " << boss->isBigFace() << " bullets "
                          << boss->hasBulletsInFlight() << " stable " << b->isStable << " moving "
                          << b->isMoving() << " win " << b->isWin() << " life "
                          << boss->getBossLife() << " stun " << boss->bossStunTurns << " movement "
                          << boss->getPlayingMovement() << " steps " << b->gameUI->getStep()
                          << " over " << b->gameUI->getStepOver();
            break;
        }
        ++played;
        ++movesThisGame;
        EXPECT_GE(driver->board()->gameUI->getStep(), 0) << "a move played past the last";
        // A beaten boss stays beaten: no big face, no attack.
        if (boss->isDead) {
            EXPECT_FALSE(boss->isBigFace()) << "a beaten boss opened its big face";
            EXPECT_FALSE(boss->hasBulletsInFlight()) << "a beaten boss attacked";
        }
        if (boss->hasBulletsInFlight()) {
            ++seen.attacks;
            EXPECT_TRUE(landBullets(*boss)) << "the attack never landed";
            seen.frozen += std::max(0, frozenPieces() - frozenBefore);
        }
        if (boss->bossStunTurns > 0 && !wasStunned) {
            ++seen.stuns;
            ++stunsThisGame;
            wasStunned = true;
        }
    }
    EXPECT_EQ(driver->firstFault(), "");
    return seen;
}

std::vector<int> bossLevels() {
    std::vector<int> out;
    for (int level : shippedLevelNumbers(std::string(PAVIX_SOURCE_ASSETS) + "/image/stage"))
        if (level < 400) out.push_back(level);
    return out;
}

}  // namespace

class BossSoakModeTest : public BossSoakTest, public ::testing::WithParamInterface<bool> {};

TEST_P(BossSoakModeTest, RandomMovesAgainstTheRealBossKeepTheBoardConsistent) {
    const int moves = testsupport::soakMoves({.optimised = 300, .debug = 30, .sanitized = 16});
    int bossLevelCount = 0;
    for (int level : bossLevels()) {
        SCOPED_TRACE("level " + std::to_string(level));
        {
            // Only the levels with a boss.
            mMapBoss* boss = enter(level, 1);
            ASSERT_NE(hud, nullptr);
            leave();
            if (!boss) continue;
        }
        ++bossLevelCount;
        const BossSeen seen = soak(level, GetParam(), moves);
        const std::string at = (GetParam() ? "logic" : "animated") + std::to_string(level);
        RecordProperty(at + "_games", seen.games);
        RecordProperty(at + "_attacks", seen.attacks);
        RecordProperty(at + "_frozen", seen.frozen);
        RecordProperty(at + "_stuns", seen.stuns);
        RecordProperty(at + "_bigfaces", seen.bigFaces);
        RecordProperty(at + "_swipes", seen.swipes);
        RecordProperty(at + "_forced", seen.forced);
        EXPECT_GE(seen.attacks, 1);
        EXPECT_GE(seen.frozen, 1);
        EXPECT_GE(seen.stuns, 1);
        EXPECT_GE(seen.bigFaces, 1);
        EXPECT_GE(seen.swipes, 1);
    }
    EXPECT_GE(bossLevelCount, 3);
}

INSTANTIATE_TEST_SUITE_P(Modes, BossSoakModeTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "LogicOnly" : "Animated";
                         });
