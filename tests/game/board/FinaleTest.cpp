// The end-of-level bonus, run by the board's own turn cycle once `win` is set: leftover
// moves become bonus shots 0.3 s apart, the rest runs at one and a half times speed, the
// power-ups left fire 31, 33, 32 pass after pass, each mode ends with its own flag, the
// speed is back to normal afterwards (also when the board leaves mid-finale), and every
// finale ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "BoardPicture.h"
#include "board/BoardDriver.h"
#include "board/mBulletArray.h"
#include "board/mBulletKinds.h"
#include "board/mMapBuff.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

namespace {

constexpr float kFrame = 1.0f / 60;

float timeScale() {
    return engine::Director::getInstance().getScheduler().getTimeScale();
}

// A 6 by 6 board without runs: (x + 2y) mod 6 differs along rows and down columns.
Picture noRuns(int w = 6, int h = 6) {
    Picture p;
    for (int y = 0; y < h; ++y) {
        std::string row;
        for (int x = 0; x < w; ++x) row += static_cast<char>('1' + (x + 2 * y) % 6);
        p.push_back(row);
    }
    return p;
}

class FinaleTest : public BoardTest {
protected:
    void TearDown() override {
        if (board) board->removeFromParent();
        board.reset();
        BoardTest::TearDown();
    }
    BoardHudHeadless& hud() const { return static_cast<BoardHudHeadless&>(*board->gameUI); }
    // A won board in the scene; its first frame is the finale's.
    mMapBase& start(const Picture& p, int mode, int moves) {
        board = makePictureBoard(p, 10, mode, {}, moves);
        board->win = true;
        scene->addChild(board.get(), 1);
        return *board;
    }
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            engine::Director::getInstance().step(kFrame);
            maxScale = std::max(maxScale, timeScale());
        }
    }
    bool ended() const { return hud().getWin() || hud().getStepOver(); }
    // Frames until the display's end flag is up; false when the limit passed first.
    bool runToEnd(float limit = 60) {
        for (float t = 0; t < limit; t += kFrame) {
            if (ended()) return true;
            frame();
        }
        return ended();
    }
    mMapBuff* lay(engine::RefPtr<mMapBuff> buff, int x, int y) {
        board->addBuffToBox(engine::Vec2(x, y), buff.get());
        return buff.get();
    }
    int chosenCells() const {
        int n = 0;
        for (int x = 0; x < board->columns(); ++x)
            for (int y = 0; y < board->rows(); ++y)
                n += (board->getCell(x, y) & CELL_WIN_CHOSEN) ? 1 : 0;
        return n;
    }

    engine::RefPtr<mMapBase> board;
    float maxScale = 1;
};

TEST_F(FinaleTest, FiveLeftoverMovesMakeFiveShotsThenTheRestRunsFaster) {
    start(noRuns(), Game_Type_Story, 5);
    // The frame of each change of the move counter, and the shots seen in flight.
    std::vector<int> stepFrames;
    std::map<int, int> stepAt;
    int lastStep = 5, frames = 0;
    std::set<mBullet*> shots;
    std::vector<engine::RefPtr<mBullet>> held;  // no address is reused while we count
    bool fasterBeforeLastLanding = false;
    for (; frames < 60 * 60 && !ended(); ++frames) {
        frame();
        if (hud().getStep() != lastStep) {
            lastStep = hud().getStep();
            stepFrames.push_back(frames);
            stepAt[lastStep] = frames;
        }
        for (const auto& node : flyLayer->getChildren())
            if (auto* shot = dynamic_cast<mBulletForWin*>(node.get())) {
                if (shots.insert(shot).second) held.emplace_back(shot);
                if (timeScale() != 1) fasterBeforeLastLanding = true;
            }
    }
    ASSERT_TRUE(ended());
    EXPECT_TRUE(hud().getWin());
    EXPECT_FALSE(hud().getStepOver());
    EXPECT_EQ(hud().getStep(), 0);
    ASSERT_EQ(stepFrames.size(), 5u);
    for (std::size_t i = 1; i < stepFrames.size(); ++i)
        EXPECT_NEAR(stepFrames[i] - stepFrames[i - 1], mMapBase::kWinShotDelay * 60, 1.5);
    EXPECT_EQ(shots.size(), 5u);
    EXPECT_EQ(chosenCells(), 5);  // five different pieces
    EXPECT_FALSE(fasterBeforeLastLanding);
    EXPECT_FLOAT_EQ(maxScale, mMapBase::kWinTimeScale);
    EXPECT_FLOAT_EQ(timeScale(), 1);
    EXPECT_EQ(board->buffBox->getChildrenCount(), 0);  // every power-up was fired
    EXPECT_TRUE(logged("结束"));
    const int endStep = board->winStep;
    frame(30);
    EXPECT_EQ(board->winStep, endStep);  // it stays ended
}

TEST_F(FinaleTest, PowerUpsLeftFireIn31Then33Then32AtNormalSpeed) {
    start(noRuns(), Game_Type_Story, 0);
    // Laid in the opposite order, so child order does not decide.
    mMapBuff* cross = lay(mMapBuff_Cross::createByID(32), 5, 5);
    mMapBuff* colour = lay(mMapBuff_ColorDestory::createByID(33), 0, 0);
    mMapBuff* add = lay(mMapBuff_AddNum::createByID(31), 3, 3);
    const engine::RefPtr<mMapBuff> held[] = {cross, colour, add};
    std::map<int, int> firedAt;
    for (int f = 0; f < 60 * 60 && !ended(); ++f) {
        frame();
        for (const auto& buff : held)
            if (!buff->isWait() && !firedAt.count(buff->buffId)) firedAt[buff->buffId] = f;
    }
    ASSERT_TRUE(ended());
    ASSERT_EQ(firedAt.size(), 3u);
    EXPECT_LT(firedAt[31], firedAt[33]);
    EXPECT_LT(firedAt[33], firedAt[32]);
    EXPECT_EQ(colour->buffColor, 1);  // the piece on (0, 0) is a 1
    EXPECT_FLOAT_EQ(maxScale, 1);     // no move left, no shot: normal speed
    EXPECT_EQ(chosenCells(), 0);
}

TEST_F(FinaleTest, AnEmptyCellUnderAPowerUpStartsItWithTheFirstColour) {
    // The top row is empty and nothing falls into it.
    Picture p = noRuns();
    p[0] = "......";
    start(p, Game_Type_Story, 0);
    const engine::RefPtr<mMapBuff> colour(lay(mMapBuff_ColorDestory::createByID(33), 2, 0));
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(colour->buffColor, 1);
    for (const auto& node : board->itemBox->getChildren()) {
        const auto* item = static_cast<const mMapItem*>(node.get());
        EXPECT_NE(item->index, 1);  // every 1 went (collected ones are scored and dropped)
    }
}

TEST_F(FinaleTest, MoreMovesThanPiecesDropTheRest) {
    start({"...", "...", "123"}, Game_Type_Story, 5);
    std::vector<int> seen = {5};
    for (int f = 0; f < 60 * 60 && !ended(); ++f) {
        frame();
        if (hud().getStep() != seen.back()) seen.push_back(hud().getStep());
    }
    ASSERT_TRUE(ended());
    EXPECT_EQ(seen, (std::vector<int>{5, 4, 3, 2, 0}));
    EXPECT_EQ(chosenCells(), 3);
}

TEST_F(FinaleTest, EachModeEndsWithItsOwnFlag) {
    const struct {
        int mode;
        bool win;
        bool stepOver;
    } cases[] = {
        {Game_Type_Story, true, false},
        {Game_Type_Challenge, false, true},
        {Game_Type_Time, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        start(noRuns(), c.mode, 3);
        lay(mMapBuff_ColorDestory::createByID(33), 1, 1);
        lay(mMapBuff_Cross::createByID(32), 4, 2);
        maxScale = 1;
        ASSERT_TRUE(runToEnd());
        EXPECT_EQ(hud().getWin(), c.win);
        EXPECT_EQ(hud().getStepOver(), c.stepOver);
        EXPECT_EQ(board->buffBox->getChildrenCount(), 0);
        EXPECT_FLOAT_EQ(timeScale(), 1);
        if (c.mode != Game_Type_Story) {
            // No bonus shots and no change of speed outside the story.
            EXPECT_EQ(hud().getStep(), 3);
            EXPECT_FLOAT_EQ(maxScale, 1);
        }
        board->removeFromParent();
    }
}

// A display that records what the finale tells it, with a mascot.
class Mascot : public BoardMascot {
public:
    const std::string& getAction() const override { return action; }
    void setAction(const std::string& movement) override { action = movement; }
    std::string action = "zhanli";
};

class WatchingHud : public BoardHudHeadless {
public:
    using BoardHudHeadless::BoardHudHeadless;
    void stopShake() override { shakeStopped = true; }
    void setIsInWinLogic(bool on) override { inWinLogic = on; }
    BoardMascot* getGirl() const override { return girl.get(); }
    bool shakeStopped = false;
    bool inWinLogic = false;
    engine::RefPtr<Mascot> girl = engine::makeRef<Mascot>();
};

TEST_F(FinaleTest, OnlyTheStoryFinaleStopsTheShakeAndCheersTheMascot) {
    for (const int mode : {Game_Type_Story, Game_Type_Challenge, Game_Type_Time}) {
        SCOPED_TRACE(mode);
        start(noRuns(), mode, 0);
        auto watching = engine::makeRef<WatchingHud>(mode);
        watching->setMap(board.get());
        watching->setData({}, 0, _BossData());
        board->gameUI = watching;
        ASSERT_TRUE(runToEnd());
        const bool story = mode == Game_Type_Story;
        EXPECT_EQ(watching->shakeStopped, story);
        EXPECT_EQ(watching->inWinLogic, story);
        EXPECT_EQ(watching->girl->action, story ? "shengli" : "zhanli");
        board->removeFromParent();
    }
}

TEST_F(FinaleTest, LeavingTheSceneMidFinaleRestoresTheSpeedAndDropsTheShots) {
    const struct {
        const char* when;
        bool untilFaster;  // leave once the speed is up, else while shots fly
    } cases[] = {{"shots in flight", false}, {"sped up", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        start(noRuns(), Game_Type_Story, 4);
        const auto flying = [this] {
            int n = 0;
            for (const auto& node : flyLayer->getChildren())
                n += dynamic_cast<mBulletForWin*>(node.get()) ? 1 : 0;
            return n;
        };
        for (int f = 0; f < 60 * 30; ++f) {
            frame();
            if (c.untilFaster ? timeScale() > 1 : flying() >= 2) break;
        }
        ASSERT_TRUE(c.untilFaster ? timeScale() > 1 : flying() >= 2);
        board->removeFromParent();
        EXPECT_FLOAT_EQ(timeScale(), 1);
        EXPECT_EQ(flying(), 0);
        EXPECT_FALSE(board->winBullets);
        frame(120);  // nothing left behind ticks into the gone board
        EXPECT_EQ(flying(), 0);
    }
}

TEST_F(FinaleTest, ABoardThatNeverSettlesStillEnds) {
    start(noRuns(), Game_Type_Story, 2);
    frame();
    // A piece stuck in a move that never lands keeps the board moving for ever.
    static_cast<mMapItem*>(board->itemBox->getChildren()[0].get())->inMove = true;
    for (int s = 0; s < 2 * static_cast<int>(mMapBase::kMaxFinaleSeconds) && !ended(); ++s)
        engine::Director::getInstance().step(1.0f);
    EXPECT_TRUE(hud().getWin());
    EXPECT_FLOAT_EQ(timeScale(), 1);
    EXPECT_TRUE(logged("the finale took over"));
}

// Real levels with their banner titles, in every mode, after a few moves of play, in
// animated and logic-only play: the finale reaches its flag.
TEST_F(FinaleTest, RealLevelsReachTheirFlagInEveryMode) {
    const struct {
        int level;
        int mode;
    } cases[] = {{7, Game_Type_Story},
                 {8, Game_Type_Story},
                 {7, Game_Type_Challenge},
                 {400, Game_Type_Time}};
    for (const bool logicOnly : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message() << "level " << c.level << " mode " << c.mode
                                              << (logicOnly ? " logic-only" : ""));
            BoardDriver driver;
            driver.setLogicOnly(logicOnly);
            ASSERT_TRUE(driver.load(c.level, c.mode, 1234));
            mMapBase* b = driver.board();
            b->help = nullptr;  // no tutorial holds the board
            for (int i = 0; i < 3; ++i) {
                BoardDriver::Move m;
                if (!driver.waitStable() || !driver.pickMove(m) || !driver.play(m)) break;
            }
            // Power-ups of every kind left on the board, as a last move might leave them.
            int laid = 0;
            for (int x = 0; x < b->columns() && laid < 3; ++x) {
                const engine::Vec2 cell(x, b->rows() / 2);
                if (!b->getItemByPos(cell) || b->getBuffByPos(cell)) continue;
                engine::RefPtr<mMapBuff> buff = laid == 0   ? mMapBuff_AddNum::createByID(31)
                                                : laid == 1 ? mMapBuff_ColorDestory::createByID(33)
                                                            : mMapBuff_Cross::createByID(32);
                b->addBuffToBox(cell, buff.get());
                ++laid;
            }
            if (b->gameUI->getStep() < 2) b->gameUI->setStep(2);
            b->win = true;
            bool done = false;
            for (int f = 0; f < 60 * 120 && !done; ++f) {
                driver.step();
                done = c.mode == Game_Type_Challenge
                           ? b->gameUI->getStepOver()
                           : static_cast<BoardHudHeadless&>(*b->gameUI).getWin();
            }
            EXPECT_TRUE(done);
            EXPECT_FLOAT_EQ(timeScale(), 1);
            EXPECT_EQ(b->buffBox->getChildrenCount(), 0);
            b->removeFromParent();
        }
    }
    // None of them needed a bound to end.
    EXPECT_FALSE(logged("the finale took over"));
    EXPECT_FALSE(logged("did not end"));
    EXPECT_FALSE(logged("finale passes"));
}

}  // namespace
