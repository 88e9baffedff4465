#pragma once
// A power-up lying on a board cell under its piece: 31 raises counts (mMapBuff_AddNum), 32
// clears its row and column (mMapBuff_Cross), 33 removes one colour (mMapBuff_ColorDestory).
// It waits with a pulsing glow until the piece above it is removed, which starts it.
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"

class mMapBase;

class mMapBuff : public engine::Node {
public:
    bool init() override;
    void onExit() override;

    void setPos(engine::Vec2 p) { cell = p; }
    engine::Vec2 getPos() const { return cell; }
    void setMap(mMapBase* board) { map = board; }
    bool isWait() const { return isWaiting; }

    // The glow the board shows above the piece while the power-up waits.
    engine::RefPtr<engine::Sprite> makeBuffEffect();
    // One pulse of a glow; the next one follows 2 s after it began.
    static void onBuffEffectActionOver(engine::Node* glow);
    // Arms the power-up with a colour (once) and marks the pieces it will act on.
    void start(int colour);

    virtual void tick(float) {}
    virtual void doBuff() { isWaiting = false; }
    // A fired power-up runs while its projectiles fly.
    virtual bool isRunning() const { return !bullets.empty(); }

    int buffId = 0;
    engine::Sprite* body = nullptr;  // child
    int buffColor = 0;
    bool isPending = false;
    bool isStarted = false;
    engine::RefPtr<engine::Sprite> glow;  // child of the board's glowBox while waiting
    mMapBase* map = nullptr;
    bool isWaiting = true;
    engine::Vec2 cell{-1, -1};
    std::vector<engine::RefPtr<engine::Node>> bullets;

protected:
    // The shared steps of the kinds' factories.
    static bool finishCreate(mMapBuff* buff, int id);
    void removeGlow();
};

class mMapBuff_AddNum : public mMapBuff {
public:
    static engine::RefPtr<mMapBuff> createByID(int id);
};

class mMapBuff_Cross : public mMapBuff {
public:
    static engine::RefPtr<mMapBuff> createByID(int id);
};

class mMapBuff_ColorDestory : public mMapBuff {
public:
    static engine::RefPtr<mMapBuff> createByID(int id);
};
