#pragma once
// What the board needs of the level scene and its heads-up display, as the board sees
// them. The level-play subsystem implements these faces (its display derives from
// BoardHud, its target counters from BoardTargetCounter); tests and headless tools use
// BoardHudHeadless. The board reaches the scene through the current BoardHost.
#include <string>
#include <vector>

#include "board/BoardTypes.h"
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"

class mMapBase;

// One level target counter of the display (70 by 70), as the board and flying pieces use it.
class BoardTargetCounter : public engine::Node {
public:
    virtual int getTargetId() const = 0;
    virtual int getCollected() const = 0;
    virtual int getRequired() const = 0;
    // n more pieces collected.
    virtual void addNum(int n) = 0;
};

// The level's boss as a flying piece reaches it.
class BoardBoss : public engine::Node {
public:
    virtual float getBossLife() const = 0;
    virtual bool isBigFace() const = 0;
    // The home position in the display's top panel.
    virtual engine::Vec2 getStartPos() const = 0;
    virtual void hit(int n) = 0;
    // At a settle: whether the boss turns to its big face now, and its turn count (it
    // reads the board's needItemLogic to count only turns after a player move).
    virtual void checkBigFace() {}
    virtual void step() {}
    // What the board's touch control needs while the boss plays: whether its projectiles
    // are in flight (no selection then), whether big-face swipes are counted now, and one
    // counted swipe (true: left to right).
    virtual bool hasBulletsInFlight() const { return false; }
    virtual bool isSwipeOpen() const { return false; }
    virtual void bigFaceHit(bool /*leftToRight*/) {}
};

// The mascot of the top panel on a level without a boss.
class BoardMascot : public engine::Node {
public:
    virtual const std::string& getAction() const = 0;
    virtual void setAction(const std::string& movement) = 0;
};

// The heads-up display: one per level, created while the level loads.
class BoardHud : public engine::Layer {
public:
    virtual void setMap(mMapBase* board) = 0;
    virtual void make() = 0;
    virtual void setData(const std::vector<_SingelTarget>& targets, int moves, _BossData boss) = 0;
    virtual void tick(float dt) = 0;

    virtual int getStep() const = 0;
    virtual void setStep(int moves) = 0;
    virtual void setScore(int score) = 0;
    virtual void stopShake() = 0;
    virtual void setStepOver(bool on) = 0;
    virtual bool getStepOver() const = 0;
    virtual void setStep_ShowOver(bool on) = 0;
    virtual bool getStep_ShowOver() const = 0;
    virtual void setWin(bool on) = 0;
    virtual void setIsInWinLogic(bool on) = 0;
    virtual engine::Node* getTop() = 0;

    // The boss (story levels with a boss) and the mascot (story levels without); null
    // otherwise.
    virtual BoardBoss* getBoss() const = 0;
    virtual BoardMascot* getGirl() const = 0;
    // The target counters in the order they were made (empty outside the story mode).
    virtual const std::vector<BoardTargetCounter*>& getTargetNodes() const = 0;
    // Whether the booster bar's extra-moves booster is still launching its bullets (no
    // out-of-moves while it does). A display without a booster bar never is.
    virtual bool isAddingMoves() const { return false; }
};

// The level scene's services to the board. The default host makes a headless display and
// has no fly layer; the level scene installs its own while it runs.
class BoardHost {
public:
    virtual ~BoardHost() = default;
    // The display for the mode, or null.
    virtual engine::RefPtr<BoardHud> createHud(int gameType);
    // The scene's layer above the board and the display, in screen space; null when there
    // is no level scene.
    virtual engine::Node* getItemFlyLayer() { return nullptr; }
    // One achievement event (the achievement chains count it or not).
    virtual void complateByTye(int /*type*/, int /*value*/) {}
    // The achievement tracker's count of pieces collected since the board last settled.
    virtual int getCandyNum() const { return m_candyNum; }
    virtual void setCandyNum(int n) { m_candyNum = n; }
    // The tracker's win flag: once set, later events (type 0 aside) are not counted.
    virtual void setAchieveWin(bool /*on*/) {}
    // The options menu's tip switch: the board shows its move hint only while it is on.
    virtual bool isTipOn() const { return true; }

private:
    int m_candyNum = 0;
};

// The current host; the default one when none is installed.
BoardHost& boardHost();
// Installs a host (not owned); null puts the default back.
void setBoardHost(BoardHost* host);
