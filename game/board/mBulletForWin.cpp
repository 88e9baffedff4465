// The end-of-level bonus projectile.
#include "board/mBulletKinds.h"
#include "board/mMapBase.h"
#include "board/mMapBuff.h"
#include "board/mMapItem.h"
#include "core/mMath.h"
#include "engine/actions/PathActions.h"
#include "engine/base/Log.h"

engine::RefPtr<mBulletForWin> mBulletForWin::create() {
    return engine::makeRef<mBulletForWin>();
}

bool mBulletForWin::init() {
    if (!mBullet::init()) return false;
    carriedId = TileGID_SPECIAL_Ice;
    return true;
}

void mBulletForWin::setTargetPos(engine::Vec2 cell) {
    // Stored before the board is checked, so the target is known even when no flight starts.
    targetCell = cell;
    if (!map) {
        engine::log("mBulletForWin: a flight to (%.0f, %.0f) with no board", cell.x, cell.y);
        return;
    }
    // We fly on the fly layer, in screen space: the cell's centre goes there first.
    engine::Vec2 end = map->convertToWorldSpace(targetCentre());
    // The end must be in the same space as our own position, which is the parent's.
    if (engine::Node* parent = getParent()) end = parent->convertToNodeSpace(end);
    // The factor keeps the curve shallow: for a distance of 300 the control point lies 30 units
    // off the end.
    const Flight f = planCurvedFlight(getPosition(), end, 0.1f);
    auto move = engine::BezierTo::create(f.duration, {f.control, f.control, f.end});
    runFlight(move.get(), kPauseAfterArrival);
}

void mBulletForWin::onGetTarget() {
    setVisible(false);
    // A cell with no piece at landing gets neither a power-up nor a burst.
    if (!map || !pieceAtTarget()) return;
    engine::RefPtr<mMapBuff> buff;
    // One draw picks the kind. The second argument of createByID is false on a logic-only board.
    switch (mMath::random(3)) {
        case 0:
            buff = mMapBuff_Cross::createByID(TileGID_BUFF_Cross, !map->isLogicOnly());
            break;
        case 1:
            buff = mMapBuff_AddNum::createByID(TileGID_BUFF_AddNum, !map->isLogicOnly());
            break;
        default:
            buff =
                mMapBuff_ColorDestory::createByID(TileGID_BUFF_ColorDestory, !map->isLogicOnly());
            break;
    }
    // The burst below does not depend on this: it plays even when no power-up could be made.
    if (buff) map->addBuffToBox(targetCell, buff.get());
    burstOnTargetCell();
}
