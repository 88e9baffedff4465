// The boss's attack projectile.
#include "board/mBulletKinds.h"
#include "board/mMapBase.h"
#include "board/mMapItem.h"
#include "board/mMapItemKinds.h"
#include "engine/base/Log.h"

engine::RefPtr<mBulletForBoss> mBulletForBoss::create() {
    return engine::makeRef<mBulletForBoss>();
}

bool mBulletForBoss::init() {
    if (!mBullet::init()) return false;
    carriedId = TileGID_SPECIAL_Ice;
    return true;
}

void mBulletForBoss::onGetTarget() {
    setVisible(false);
    mMapItem* piece = pieceAtTarget();
    // A piece already on its way out is no longer in the cell.
    if (!map || !piece || piece->isCollected) return;
    if (carriedId == TileGID_SPECIAL_Ice) {
        piece->setFreeze(true);
        return;
    }
    engine::RefPtr<mMapItem> replacement;
    if (isGhostId(carriedId)) {
        engine::log("生成小鬼");
        replacement = mMapItem_Ghost::createByID(carriedId);
        // A ghost the boss makes is never the player's to move.
        if (replacement) replacement->canSelect = false;
    } else {
        replacement = mMapItem::createByID(carriedId);
    }
    if (!replacement) {
        engine::log("mBulletForBoss: no piece of id %d", carriedId);
        return;
    }
    map->replaceItemByItem(piece, replacement.get());
}

void mBulletForBoss::addTailSmoke() {
    makeSmoke();
}
