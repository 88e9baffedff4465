// The projectiles of the power-ups: AddNum (31), Cross (32) and ColorDestory (33).
#include "board/mBulletKinds.h"
#include "board/mMapBase.h"
#include "board/mMapItem.h"

engine::RefPtr<mBulletForAddNum> mBulletForAddNum::create() {
    return engine::makeRef<mBulletForAddNum>();
}

// The piece is looked up at the moment of landing, so whichever piece stands in the cell by then
// gets the extra count.
bool mBulletForAddNum::raiseCountAt(mMapBase& board, engine::Vec2 cell) {
    mMapItem* piece = board.getItemByPos(cell);
    if (!piece) return false;
    piece->setAddNum(piece->getAddNum() + 1);
    return true;
}

void mBulletForAddNum::onGetTarget() {
    if (map && raiseCountAt(*map, targetCell)) burstOnTargetCell();
    // Hides the body and its smoke only: the tail is a child of our parent, so it stays in view
    // and fades out by itself.
    setVisible(false);
}

void mBulletForAddNum::addTail() {
    makeTail({0.8f, 55, "image/item/bullettail.png", true, false});
}

void mBulletForAddNum::addTailSmoke() {
    makeSmoke();
}

engine::RefPtr<mBulletForCross> mBulletForCross::create() {
    return engine::makeRef<mBulletForCross>();
}

void mBulletForCross::addTail() {
    makeTail({2, 40, "image/item/crosstail.png", true, true});
}

engine::RefPtr<mBulletForColorDestory> mBulletForColorDestory::create() {
    return engine::makeRef<mBulletForColorDestory>();
}

void mBulletForColorDestory::setTargetPos(engine::Vec2 cell) {
    // The longer pause keeps the power-up running a little after its last hit.
    startCellFlight(cell, kPauseAfterArrival);
}

void mBulletForColorDestory::removeAt(mMapBase& board, engine::Vec2 cell) {
    // The mark goes before the piece is looked up, so a cell that has become empty in the meantime
    // does not stay targeted.
    board.clearCellBits(static_cast<int>(cell.x), static_cast<int>(cell.y), CELL_COLOR_TARGETED);
    mMapItem* piece = board.getItemByPos(cell);
    if (piece && !piece->isCollected) board.removeItem_pre(piece, false);
}

void mBulletForColorDestory::onGetTarget() {
    if (map) removeAt(*map, targetCell);
    setVisible(false);
}

void mBulletForColorDestory::addTail() {
    makeTail({2, 55, "image/item/bullettail.png", true, true});
}

void mBulletForColorDestory::addTailSmoke() {
    makeSmoke();
}
