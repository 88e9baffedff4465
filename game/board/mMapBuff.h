#pragma once
// A power-up lying on a board cell under its piece: 31 raises counts (mMapBuff_AddNum), 32
// clears its row and column (mMapBuff_Cross), 33 removes one colour (mMapBuff_ColorDestory).
// It waits with a pulsing glow until the piece above it is removed, which starts it; the
// board then fires it (doBuff) and ticks it while its projectiles fly. mMapBuff_NoUse only
// keeps the board's power-up phase open for a second.
#include <vector>

#include "board/mBullet.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"

class mMapBase;

class mMapBuff : public engine::Node {
public:
    // How long the beams of a 32 take to reach their power-up, and how long they linger.
    static constexpr float kBeamMove = 0.1f;
    static constexpr float kBeamPause = 1.0f;
    // How long the dummy keeps running.
    static constexpr float kNoUseTime = 1.0f;

    bool init() override;
    void onExit() override;

    void setPos(engine::Vec2 p) { cell = p; }
    engine::Vec2 getPos() const { return cell; }
    void setMap(mMapBase* board) { map = board; }
    bool isWait() const { return isWaiting; }

    // Without a body the power-up is logic alone (a logic-only board draws nothing).
    // The glow the board shows above the piece while the power-up waits.
    engine::RefPtr<engine::Sprite> makeBuffEffect();
    // One pulse of a glow; the next one follows 2 s after it began.
    static void onBuffEffectActionOver(engine::Node* glow);
    // Arms the power-up with a colour (once) and marks the pieces it will act on.
    void start(int colour);

    // Ticks the projectiles in flight and drops each one that is done.
    virtual void tick(float dt);
    // Fires the power-up; the kinds override it.
    virtual void doBuff() { isWaiting = false; }
    // Fires a pending power-up and leaves it spent: no longer pending, hidden, and tagged
    // so no lookup by cell finds it again.
    void fire();
    static constexpr int kSpentTag = -999;
    // A fired power-up runs while its projectiles fly, and on a logic-only board until the
    // tick after its shots landed.
    virtual bool isRunning() const { return !bullets.empty() || landedShots > 0; }

    // A piece the power-ups may act on now: not frozen, not collected, not in flight.
    static bool isFree(const mMapItem* item);
    // A little piece's colour stands for the colour piece it becomes.
    static int colourOf(int colour) { return colour >= 7 && colour <= 12 ? colour - 6 : colour; }

    int buffId = 0;
    engine::Sprite* body = nullptr;  // child
    int buffColor = 0;
    bool isPending = false;
    bool isStarted = false;
    engine::RefPtr<engine::Sprite> glow;  // child of the board's glowBox while waiting
    mMapBase* map = nullptr;
    bool isWaiting = true;
    engine::Vec2 cell{-1, -1};
    // In flight, children of the board's effectBox.
    std::vector<engine::RefPtr<mBullet>> bullets;
    // Shots of a logic-only board that landed since the last tick; no projectile is built
    // for them.
    int landedShots = 0;

protected:
    // The pieces the kind will act on get isBuffMarked (at start).
    virtual void markTargets() {}
    // Sends a board-space projectile from here to a piece's cell and keeps it.
    void launchAt(mBullet* bullet, engine::Vec2 target);
    // A shot that landed the moment it was fired (logic-only): it holds the power-up phase
    // open until the next tick, as a landed projectile does until its owner drops it.
    void landShot() { ++landedShots; }
    // Keeps a projectile and puts it into the board's effectBox.
    void keep(mBullet* bullet);
    // On a logic-only board a shot arrives and is done at once, as moves land there;
    // nothing is built for a flight nobody sees.
    bool landsAtOnce() const;
    void removeGlow();
};

class mMapBuff_AddNum : public mMapBuff {
public:
    static engine::RefPtr<mMapBuff> createByID(int id, bool withBody = true);
    void doBuff() override;

protected:
    void markTargets() override;
    // buffColor as a level target: a colour that is not one becomes a random target id.
    int targetColour() const;
};

class mMapBuff_Cross : public mMapBuff {
public:
    static engine::RefPtr<mMapBuff> createByID(int id, bool withBody = true);
    void doBuff() override;

protected:
    void markTargets() override;
};

class mMapBuff_ColorDestory : public mMapBuff {
public:
    static engine::RefPtr<mMapBuff> createByID(int id, bool withBody = true);
    void doBuff() override;

protected:
    void markTargets() override;
};

// Shows the picture of a 31 and does nothing for a second.
class mMapBuff_NoUse : public mMapBuff {
public:
    static engine::RefPtr<mMapBuff> createByID(int id = 31, bool withBody = true);
    void doBuff() override;
};
