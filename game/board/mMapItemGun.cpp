// The gun's turn: a recoil, and 0.3 s later a shot leaves along the gun's line and raises
// the count of every piece it passes. The gun counts as moving until its shot has stopped.
#include <cmath>

#include "board/BoardArmature.h"
#include "board/mMapBase.h"
#include "board/mMapItemKinds.h"
#include "core/mMusic.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"

namespace {

constexpr int kFireActionTag = 2301;

}  // namespace

mMapitem_Gun::~mMapitem_Gun() {
    // A shot left behind never asks for its gun again.
    if (bullet) bullet->setGun(nullptr);
}

void mMapitem_Gun::onExit() {
    // The shot is driven by the gun alone; it goes with it.
    finishShot();
    mMapItem::onExit();
}

int mMapitem_Gun::fireRotation() const {
    const int r = body ? static_cast<int>(std::lround(body->getRotation())) : 0;
    return ((r % 360) + 360) % 360;
}

void mMapitem_Gun::doLogic() {
    // One shot at a time: a turn that comes while the last one still flies passes.
    if (bullet) return;
    makeBullet();
    if (!bullet) return;
    mMusic::playEffect("sfx_spceial_6", 0.1f);
    isLogicDone = false;
    if (auto* armature = dynamic_cast<BoardArmature*>(body)) armature->play("pao_d");
    if (board && board->isLogicOnly()) {
        // Nothing is animated: the shot leaves and runs its whole way now.
        stopActionByTag(kFireActionTag);
        onGunFire();
        bullet->tick(mBulletForGun::kRange / mBulletForGun::kSpeed);
        finishShot();
    }
}

void mMapitem_Gun::makeBullet() {
    if (!board) {
        engine::log("mMapitem_Gun: no board to fire over");
        return;
    }
    auto shot = loadShot();
    if (!shot) return;
    shot->setRotationOfGun(fireRotation());
    const engine::Vec2 c = getPos();
    shot->setPosition(board->tileSize.width * (c.x + 0.5f),
                      board->tileSize.height * (board->mapSize.height - c.y - 0.5f));
    shot->setMap(board);
    shot->setGun(this);
    shot->setVisible(false);
    engine::Node* layer = board->effectBox ? board->effectBox : board;
    layer->addChild(shot.get());
    bullet = shot;
    shotInFlight = true;
    runAction(firePause().get());
    inMove = true;
}

engine::RefPtr<mBulletForGun> mMapitem_Gun::loadShot() {
    // A logic-only board shows no shot; its shot has landed before the turn ends, so the
    // next turn may fire it again instead of making another.
    if (!board->isLogicOnly()) return mBulletForGun::create(true);
    if (logicOnlyShot)
        logicOnlyShot->reload();
    else
        logicOnlyShot = mBulletForGun::create(false);
    return logicOnlyShot;
}

engine::RefPtr<engine::Action> mMapitem_Gun::firePause() {
    // On a logic-only board the pause is stopped before it ever runs, so it can be run again.
    if (logicOnlyFire && board->isLogicOnly()) return logicOnlyFire;
    engine::RefPtr<engine::Action> fire = engine::Sequence::create(
        engine::DelayTime::create(kFireDelay), engine::CallFunc::create([this] { onGunFire(); }));
    fire->setTag(kFireActionTag);
    if (board->isLogicOnly()) logicOnlyFire = fire;
    return fire;
}

void mMapitem_Gun::onGunFire() {
    if (bullet) bullet->fire();
}

void mMapitem_Gun::tick(float dt) {
    if (!bullet) return;
    bullet->tick(dt);
    if (bullet->isDone) finishShot();
}

void mMapitem_Gun::finishShot() {
    if (!bullet) return;
    engine::RefPtr<mBulletForGun> shot = bullet;
    bullet.reset();
    shotInFlight = false;
    shot->removeFromParent();
    inMove = false;
    isLogicDone = true;
}
