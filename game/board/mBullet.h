#pragma once
// A projectile: a short-lived node that flies to a board cell, a screen point or the boss,
// does one thing when it arrives, lingers while its tail fades and then raises its done
// flag. It never removes itself: its maker keeps it in an mBulletArray (or a field),
// ticks it every frame and drops it once isDone is set. The kinds are in mBulletKinds.h.
#include <string>

#include "engine/actions/Action.h"
#include "engine/base/Types.h"
#include "engine/render/MotionStreak.h"
#include "engine/scene/Node.h"

class mMapBase;
class mMapItem;

class mBullet : public engine::Node {
public:
    // Default picture of a projectile that was given no body.
    static constexpr const char* kDefaultBody = "image/item/bullet.png";
    // Units per second of a curved flight, and its shortest duration.
    static constexpr float kFlightSpeed = 300;
    static constexpr float kMinFlightTime = 0.5f;
    // Pause between arrival and the done flag, for most kinds.
    static constexpr float kPauseAfterArrival = 0.6f;

    // The shape of a curved flight from start to end: both control points of the Bezier
    // are `control`, which lies `bulge` (the capped distance times the bulge factor) off
    // the end, on the left of the line of flight.
    struct Flight {
        engine::Vec2 end;
        engine::Vec2 control;
        float heading = 0;   // degrees clockwise from straight up, (-180, 180]
        float distance = 0;  // capped at half the design width
        float duration = 0;
    };
    static Flight planCurvedFlight(engine::Vec2 start, engine::Vec2 end, float bulgeFactor);

    bool init() override;
    void onExit() override;

    void setMap(mMapBase* board) { map = board; }
    mMapBase* getMap() const { return map; }
    // Adopts node as the body, unless the body is hidden (then the node is not taken).
    void setBodySprite(engine::Node* node);
    void setBodyVistable(bool visible) { bodyVisible = visible; }
    bool getIsDone() const { return isDone; }
    engine::Vec2 getTargetPos() const { return targetCell; }

    // Starts the curved flight to a board cell from the current position.
    virtual void setTargetPos(engine::Vec2 cell);
    // What the projectile does when it arrives.
    virtual void onGetTarget() {}
    // The end of the pause after arrival: the owner may drop the projectile now.
    virtual void onMoveActionOver();
    virtual void tick(float dt);
    virtual void addTail() {}
    virtual void addTailSmoke() {}

    bool isDone = false;
    engine::Node* body = nullptr;  // child
    bool bodyVisible = true;
    engine::Vec2 targetCell;
    // Held as well as parented: the parent may drop its children before we leave.
    engine::RefPtr<engine::MotionStreak> tail;  // child of our parent, at z -1
    engine::RefPtr<engine::Node> smoke;         // child

protected:
    // The look of a streak tail.
    struct TailStyle {
        float fade;
        float stroke;
        const char* texture;
        bool fastMode;
        bool colourCycle;
    };
    // Makes the tail in our parent (nothing when there is no parent yet).
    void makeTail(const TailStyle& style);
    // The endless smoke trail as a child that travels with us.
    void makeSmoke();
    // The board-space flight to a cell as every cell-bound kind runs it.
    void startCellFlight(engine::Vec2 cell, float pause);
    // move (eased p = u^2), then onGetTarget, the pause and onMoveActionOver.
    void runFlight(engine::ActionInterval* move, float pause);
    // The piece standing in targetCell now (not necessarily the one aimed at).
    mMapItem* pieceAtTarget() const;
    // A burst over the centre of targetCell on the board, above the pieces.
    void burstOnTargetCell();
    // The cell's centre in board space.
    engine::Vec2 targetCentre() const;

    mMapBase* map = nullptr;
};
