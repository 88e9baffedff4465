#pragma once
// A heads-up display with no pictures: it keeps the moves, the score, the flags and one
// counter per target, so a board can be loaded and played headless (tests, the level
// checker). It makes no mascot; a story level with a boss gets a HeadlessBoss.
#include <vector>

#include "board/BoardHost.h"

class HeadlessTargetCounter : public BoardTargetCounter {
public:
    static engine::RefPtr<HeadlessTargetCounter> create(int id, int required);
    bool init(int id, int required);

    int getTargetId() const override { return m_id; }
    int getCollected() const override { return m_collected; }
    int getRequired() const override { return m_required; }
    void addNum(int n) override { m_collected += n; }

private:
    int m_id = 0;
    int m_required = 0;
    int m_collected = 0;
};

class BoardHudHeadless;

// A boss with a life of 100 that every piece reaching it lowers by the piece's count; it
// never attacks and never shows its big face. Story levels with a boss play headless
// against it, and a running tutorial hears of every hit as it would from the real boss.
class HeadlessBoss : public BoardBoss {
public:
    static engine::RefPtr<HeadlessBoss> create(const BoardHudHeadless* hud = nullptr);
    bool init(const BoardHudHeadless* hud);
    float getBossLife() const override { return m_life; }
    bool isBigFace() const override { return false; }
    engine::Vec2 getStartPos() const override { return engine::Vec2(0, 0); }
    void hit(int n) override;

private:
    const BoardHudHeadless* m_hud = nullptr;  // the display holds the boss
    float m_life = 100;
};

class BoardHudHeadless : public BoardHud {
public:
    static engine::RefPtr<BoardHudHeadless> create(int gameType);
    bool init(int gameType);

    void setMap(mMapBase* board) override { m_board = board; }
    void make() override { ++m_makeCalls; }
    void setData(const std::vector<_SingelTarget>& targets, int moves, _BossData boss) override;
    void tick(float) override { ++m_ticks; }

    int getStep() const override { return m_step; }
    void setStep(int moves) override { m_step = moves; }
    void setScore(int score) override { m_score = score; }
    void stopShake() override { m_shakeStopped = true; }
    void setStepOver(bool on) override { m_stepOver = on; }
    bool getStepOver() const override { return m_stepOver; }
    void setStep_ShowOver(bool on) override { m_showOver = on; }
    bool getStep_ShowOver() const override { return m_showOver; }
    void setWin(bool on) override { m_win = on; }
    void setIsInWinLogic(bool on) override { m_inWinLogic = on; }
    engine::Node* getTop() override { return m_top.get(); }

    BoardBoss* getBoss() const override { return m_boss.get(); }
    BoardMascot* getGirl() const override { return nullptr; }
    const std::vector<BoardTargetCounter*>& getTargetNodes() const override { return m_targets; }

    int getGameType() const { return m_gameType; }
    mMapBase* getBoard() const { return m_board; }
    int getScore() const { return m_score; }
    int getMakeCalls() const { return m_makeCalls; }
    const _BossData& getBossData() const { return m_bossData; }
    bool getWin() const { return m_win; }

private:
    int m_gameType = 0;
    mMapBase* m_board = nullptr;  // the board owns the display, not the other way round
    int m_step = 0;
    int m_score = 0;
    int m_makeCalls = 0;
    int m_ticks = 0;
    bool m_shakeStopped = false;
    bool m_stepOver = false;
    bool m_showOver = false;
    bool m_win = false;
    bool m_inWinLogic = false;
    _BossData m_bossData;
    engine::RefPtr<engine::Node> m_top;
    engine::RefPtr<HeadlessBoss> m_boss;         // child of the top panel
    std::vector<BoardTargetCounter*> m_targets;  // children of the top panel
};
