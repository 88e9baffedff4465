// Logic-only play: moves land at once and waves skip their delay, so a turn resolves in a
// few frames, by the same rules as the animated board.
#include <gtest/gtest.h>

#include <map>

#include "BoardPicture.h"
#include "board/BoardDriver.h"
#include "board/ShippedLevels.h"
#include "board/mMapBuff.h"
#include "board/mMapItemFly.h"
#include "board/mMapItemKinds.h"
#include "engine/actions/ActionManager.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/MotionStreak.h"
#include "engine/scene/Director.h"

namespace {

// The swap of (2, 2) with (2, 3) lines up three pieces 1 in row 3; once they are gone the
// pieces 6 of column 1 fall onto the one below them and make a second wave. No spawner, so
// nothing random enters, and a move is left afterwards (no shuffle).
const Picture kCascade = {"#######", "#62541#", "#61423#", "#13155#", "#64261#", "#######"};
const Picture kCascadeEnd = {"#######", "#...41#", "#.2523#", "#.3455#", "#.4261#", "#######"};

struct Outcome {
    Picture picture;
    int score = 0;
    int steps = 0;
    int frames = 0;
    int collected = 0;
    int counterActions = 0;  // still running on the target counters at the end
    std::vector<std::string> combos;
    std::string fault;
};

class TurnLogicOnlyTest : public AudioBoardTest {
protected:
    // Plays one tap swap on a picture board (level 2: no power-ups) until it stands again.
    Outcome playSwap(const Picture& p, bool logicOnly, engine::Vec2 a, engine::Vec2 b,
                     std::vector<_SingelTarget> targets = {}) {
        auto board = makePictureBoard(p, 2, Game_Type_Story, targets);
        board->setLogicOnly(logicOnly);
        scene->addChild(board.get(), 1);
        auto& director = engine::Director::getInstance();
        director.step(1.0f / 60);
        director.step(1.0f / 60);
        audio->calls.clear();
        for (engine::Vec2 cell : {a, b}) tapAt(board->convertToWorldSpace(board->cellCentre(cell)));
        Outcome out;
        EXPECT_TRUE(board->isSwapping);
        for (; out.frames < 600 && !(board->isStable && !board->isMoving()); ++out.frames) {
            director.step(1.0f / 60);
            if (out.fault.empty()) out.fault = BoardDriver::consistencyFault(*board);
        }
        out.picture = drawBoard(*board);
        out.score = board->score;
        for (BoardTargetCounter* c : board->gameUI->getTargetNodes()) {
            out.collected += c->getCollected();
            out.counterActions +=
                static_cast<int>(board->getActionManager().getNumberOfRunningActionsInTarget(c));
        }
        out.steps = board->gameUI->getStep();
        for (const std::string& e : effects())
            if (e.find("sfx_spirit_3_") != std::string::npos)
                out.combos.push_back(e.substr(e.find("sfx_spirit_3_")));
        board->removeFromParent();
        return out;
    }
    // The cascade with the pieces 1 as a target, animated and logic-only: both boards end
    // alike with the three pieces counted. Gives the logic-only outcome.
    Outcome expectOnesCollectedAlike() {
        const std::vector<_SingelTarget> ones = {{1, 10}};
        const Outcome animated = playSwap(kCascade, false, {2, 2}, {2, 3}, ones);
        const Outcome logic = playSwap(kCascade, true, {2, 2}, {2, 3}, ones);
        for (const Outcome* o : {&animated, &logic}) {
            SCOPED_TRACE(o == &logic ? "logic-only" : "animated");
            EXPECT_EQ(o->picture, kCascadeEnd);
            EXPECT_EQ(o->collected, 3);
            EXPECT_EQ(o->score, 3 * 100 + 3 * 50);  // a flying piece scores double
            EXPECT_EQ(o->steps, 29);
            EXPECT_EQ(o->fault, "");
        }
        return logic;
    }
};

// The particle systems and streaks under a node, and the power-ups with a picture or glow.
int shownEffects(const engine::Node& node) {
    int n = 0;
    for (const auto& child : node.getChildren()) {
        if (dynamic_cast<const engine::ParticleSystem*>(child.get()) ||
            dynamic_cast<const engine::MotionStreak*>(child.get()))
            ++n;
        if (const auto* buff = dynamic_cast<const mMapBuff*>(child.get());
            buff && (buff->body || buff->glow))
            ++n;
        n += shownEffects(*child);
    }
    return n;
}

}  // namespace

TEST_F(TurnLogicOnlyTest, ACascadeEndsAsOnTheAnimatedBoardInAFewFrames) {
    const Outcome animated = playSwap(kCascade, false, {2, 2}, {2, 3});
    const Outcome logic = playSwap(kCascade, true, {2, 2}, {2, 3});
    for (const Outcome* o : {&animated, &logic}) {
        SCOPED_TRACE(o == &logic ? "logic-only" : "animated");
        EXPECT_EQ(o->picture, kCascadeEnd);
        EXPECT_EQ(o->score, 300);  // two waves of three pieces of 50
        EXPECT_EQ(o->steps, 29);
        ASSERT_EQ(o->combos.size(), 2u);
        EXPECT_EQ(o->combos[0], "sfx_spirit_3_1.mp3");
        EXPECT_EQ(o->combos[1], "sfx_spirit_3_2.mp3");
        EXPECT_EQ(o->fault, "");
    }
    EXPECT_GT(animated.frames, 30);
    EXPECT_LE(logic.frames, 6);
}

TEST_F(TurnLogicOnlyTest, TargetPiecesReachTheirCounterWithinTheFrame) {
    // The pieces 1 of the first wave fly to their counter over the fly layer; the second
    // wave waits for them on the animated board, not on the logic-only one.
    const Outcome logic = expectOnesCollectedAlike();
    for (const auto& node : flyLayer->getChildren())
        EXPECT_EQ(dynamic_cast<mMapItemFly*>(node.get()), nullptr) << "a flight still on its way";
    EXPECT_LE(logic.frames, 6);
}

TEST_F(TurnLogicOnlyTest, WithNoSceneToFlyOverTargetPiecesAreCountedAtOnce) {
    // Headless play has no fly layer: a piece arrives the moment it takes off, on the
    // logic-only board without a copy to fly and without the counter's pulse.
    host.flyLayer = nullptr;
    const Outcome logic = expectOnesCollectedAlike();
    EXPECT_EQ(logic.counterActions, 0);
    EXPECT_LE(logic.frames, 6);
}

TEST_F(TurnLogicOnlyTest, ASwapThatFormsNothingGoesBackAtOnceForFree) {
    const Outcome logic = playSwap(kCascade, true, {1, 1}, {2, 1});
    EXPECT_EQ(logic.picture, kCascade);
    EXPECT_EQ(logic.steps, 30);
    EXPECT_EQ(logic.score, 0);
    EXPECT_TRUE(logic.combos.empty());
    EXPECT_LE(logic.frames, 3);
}

TEST_F(TurnLogicOnlyTest, RefillsLandAtOnceWithoutRunsAndWithoutALook) {
    auto board = makePictureBoard({"#SSS#", "#...#", "#...#", "#...#", "#####"});
    board->itemPool = {};
    board->addItemPool(1, 0.5f);
    board->addItemPool(2, 0.5f);
    board->setLogicOnly(true);
    // One call fills the board: the passes run back to back.
    EXPECT_FALSE(board->checkMove());
    EXPECT_TRUE(board->needCheckDelete);
    const Picture filled = drawBoard(*board);
    for (int y = 1; y <= 3; ++y) EXPECT_EQ(filled[y].find('.'), std::string::npos) << filled[y];
    EXPECT_FALSE(hasRunOfThree(*board));
    for (const auto& node : board->itemBox->getChildren()) {
        const auto* item = static_cast<const mMapItem*>(node.get());
        EXPECT_FALSE(item->inMove);
        EXPECT_FALSE(item->isDropAnim);
        EXPECT_EQ(item->body, nullptr);
        // It stands where an animated move would have ended.
        const engine::Vec2 centre = board->cellCentre(item->getPos());
        EXPECT_EQ(item->getPosition(), engine::Vec2(centre.x, centre.y - mMapItem::kSize / 2));
    }
    EXPECT_EQ(BoardDriver::consistencyFault(*board), "");
}

TEST_F(TurnLogicOnlyTest, ThePassesStopWhenOnlyAnimatedPiecesAreLeftMoving) {
    // A piece that animates on its own (a flight, a ghost's walk) keeps the board moving,
    // and the back-to-back passes do not spin on it.
    auto board = makePictureBoard({"###", "#1#", "#.#", "###"});
    board->setLogicOnly(true);
    mMapItem* piece = board->getItemByPos(engine::Vec2(1, 1));
    piece->inMove = true;
    EXPECT_TRUE(board->checkMove());
    EXPECT_EQ(drawBoard(*board)[1], "#1#");
    piece->inMove = false;
    EXPECT_FALSE(board->checkMove());
    EXPECT_EQ(drawBoard(*board)[2], "#1#");
}

TEST_F(TurnLogicOnlyTest, TheDriverPlaysShippedLevelsInAFewFramesAMove) {
    engine::FileUtils::getInstance().setResourceRoots(
        {PAVIX_GENERATED_ASSETS, PAVIX_SOURCE_ASSETS});
    for (int level : {5, 9, 400}) {
        SCOPED_TRACE("level " + std::to_string(level));
        const int mode = level >= 400 ? Game_Type_Time : Game_Type_Story;
        const auto play = [&](std::uint32_t seed, int& frames) {
            BoardDriver driver;
            driver.setLogicOnly(true);
            EXPECT_TRUE(driver.load(level, mode, seed));
            driver.setCheckEveryFrame(true);
            int played = 0;
            for (; played < 15; ++played) {
                BoardDriver::Move m;
                if (!driver.waitStable() || !driver.pickMove(m)) break;
                EXPECT_TRUE(driver.play(m));
            }
            EXPECT_EQ(driver.firstFault(), "");
            frames = played ? driver.framesRun() / played : 0;
            EXPECT_GT(played, 0);
            return driver.result();
        };
        int framesA = 0, framesB = 0;
        const BoardDriver::Result a = play(5, framesA), b = play(5, framesB);
        EXPECT_EQ(a.digest, b.digest);
        EXPECT_EQ(a.score, b.score);
        EXPECT_GT(a.score, 0);
        EXPECT_LE(framesA, 8);
    }
}

TEST_F(TurnLogicOnlyTest, ALevelLoadedLogicOnlyHasTheSamePiecesWithoutALook) {
    engine::FileUtils::getInstance().setResourceRoots(
        {PAVIX_GENERATED_ASSETS, PAVIX_SOURCE_ASSETS});
    struct Loaded {
        std::vector<CellBits> grid;
        std::vector<int> ids;
        BoardDriver::Move firstMove;
    };
    // Every piece gets the kind its id names, little pieces drawn from the pool too (booster
    // 7 changes only those); only plain pieces go without a look on a logic-only board.
    const auto load = [](BoardDriver& driver, int level, bool logicOnly) {
        driver.setLogicOnly(logicOnly);
        Loaded out;
        EXPECT_TRUE(driver.load(level, Game_Type_Story, 7));
        const mMapBase& board = *driver.board();
        out.grid.assign(board.grid.begin(), board.grid.end());
        for (const auto& node : board.itemBox->getChildren()) {
            const auto* item = static_cast<const mMapItem*>(node.get());
            out.ids.push_back(item->index);
            const bool ownLook = isSelfActingId(item->index);
            EXPECT_EQ(item->body != nullptr, ownLook || !logicOnly) << "piece " << item->index;
            EXPECT_EQ(item->addNumLabel != nullptr, !ownLook && !logicOnly)
                << "piece " << item->index;
            if (isLittleId(item->index)) {
                EXPECT_NE(dynamic_cast<const mMapitem_Little*>(item), nullptr);
            }
        }
        if (logicOnly) {
            EXPECT_EQ(board.glowBox->getChildrenCount(), 0);
        }
        EXPECT_TRUE(driver.pickMove(out.firstMove));
        return out;
    };
    for (int level : {3, 10, 61}) {
        SCOPED_TRACE("level " + std::to_string(level));
        BoardDriver animated, logic;
        const Loaded shown = load(animated, level, false);
        const Loaded bare = load(logic, level, true);
        EXPECT_EQ(bare.grid, shown.grid);
        EXPECT_EQ(bare.ids, shown.ids);
        const BoardDriver::Move &a = shown.firstMove, &b = bare.firstMove;
        EXPECT_EQ(std::tie(a.x, a.y, a.dx, a.dy), std::tie(b.x, b.y, b.dx, b.dy));
    }
}

TEST_F(TurnLogicOnlyTest, BurstsGoAtTheEndOfTheFrameTheyCameInEvenAfterQuietFrames) {
    auto board = makePictureBoard(kCascade, 2);
    board->setLogicOnly(true);
    scene->addChild(board.get(), 1);
    auto& director = engine::Director::getInstance();
    const auto bursts = [](const engine::Node& parent) {
        int n = 0;
        for (const auto& c : parent.getChildren())
            n += dynamic_cast<const engine::ParticleSystem*>(c.get()) ? 1 : 0;
        return n;
    };
    auto keeper = engine::Node::create();
    board->addChild(keeper.get(), 999);
    for (int frame = 0; frame < 5; ++frame) director.step(1.0f / 60);
    const struct {
        const char* label;
        bool onBoard, inGlow;
    } cases[] = {{"board and glow box", true, true},
                 {"the board alone", true, false},
                 {"the glow box alone", false, true}};
    for (const auto& c : cases) {
        if (c.onBoard) board->addChild(engine::ParticleSystem::create(4).get(), 999);
        if (c.inGlow) board->glowBox->addChild(engine::ParticleSystem::create(4).get(), 2);
        director.step(1.0f / 60);
        EXPECT_EQ(bursts(*board), 0) << c.label;
        EXPECT_EQ(bursts(*board->glowBox), 0) << c.label;
        director.step(1.0f / 60);  // a quiet frame between
    }
    EXPECT_EQ(keeper->getParent(), board.get());
    // A reorder changes the children without adding any burst: nothing is lost.
    board->reorderChild(keeper.get(), 5);
    director.step(1.0f / 60);
    EXPECT_EQ(keeper->getParent(), board.get());
    board->removeFromParent();
}

TEST_F(TurnLogicOnlyTest, ALogicOnlyBoardShowsNoEffectsWhilePowerUpsAndGunsPlay) {
    engine::FileUtils::getInstance().setResourceRoots(
        {PAVIX_GENERATED_ASSETS, PAVIX_SOURCE_ASSETS});
    // Level 12 has guns and makes power-ups: projectiles, sparkles and glows on an
    // animated board.
    BoardDriver driver;
    driver.setLogicOnly(true);
    ASSERT_TRUE(driver.load(12, Game_Type_Story, 1));
    int played = 0, buffsSeen = 0;
    for (; played < 30; ++played) {
        BoardDriver::Move m;
        if (!driver.waitStable() || !driver.pickMove(m)) break;
        driver.play(m);
        buffsSeen += driver.board()->buffBox->getChildrenCount();
        ASSERT_EQ(shownEffects(*driver.board()), 0) << "after move " << played;
    }
    EXPECT_GT(played, 10);
    EXPECT_GT(buffsSeen, 0);
}
