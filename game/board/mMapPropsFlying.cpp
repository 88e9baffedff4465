// The boosters that send projectiles across the screen: 9 (a rocket at the boss) and 10
// (six projectiles to the move counter, each adding one move).
#include "board/BoardHost.h"
#include "board/mMapBase.h"
#include "board/mMapPropsBoosters.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/TransformActions.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {

// The level scene's fly layer; without a level scene, the running scene.
engine::Node* flyLayer() {
    if (engine::Node* layer = boardHost().getItemFlyLayer()) return layer;
    return engine::Director::getInstance().getRunningScene();
}

// Puts a projectile on the fly layer where the booster stands on screen.
bool launchFrom(engine::Node* booster, mBullet* bullet, mMapBase* board) {
    engine::Node* layer = flyLayer();
    if (!layer) {
        engine::log("mPropNode: no layer to fly on");
        return false;
    }
    bullet->setMap(board);
    const engine::Vec2 screen = booster->convertToWorldSpace(engine::Vec2(0, 0));
    bullet->setPosition(layer->convertToNodeSpace(screen));
    layer->addChild(bullet);
    return true;
}

}  // namespace

// --- 9: the rocket ---------------------------------------------------------------------------

engine::RefPtr<mPropNode_09> mPropNode_09::create() {
    return makeBooster<mPropNode_09>();
}

bool mPropNode_09::init() {
    if (!mPropNode::init()) return false;
    takeDescription("nihao11");
    isFiring = false;
    rocket.reset();
    return true;
}

void mPropNode_09::onExit() {
    // A rocket of a level that has gone hits nothing.
    if (rocket) rocket->removeFromParent();
    rocket.reset();
    isFiring = false;
    mPropNode::onExit();
}

void mPropNode_09::doLogic() {
    if (isFiring) return;
    // A rocket with no boss to fly to would be spent for nothing.
    if (!mBulletForRocket::targetBoss(board)) {
        engine::log("mPropNode_09: no boss on this level; the rocket stays");
        return;
    }
    auto shot = mBulletForRocket::create();
    if (!shot || !launchFrom(this, shot.get(), board)) return;
    if (!shot->doAction()) {
        shot->removeFromParent();
        return;
    }
    isFiring = true;
    rocket = shot;
    consumeOne();
    schedule([this](float dt) { tick(dt); }, "tick");
}

void mPropNode_09::tick(float dt) {
    if (!rocket) return;
    rocket->tick(dt);
    if (!rocket->getIsDone()) return;
    rocket->removeFromParent();
    rocket.reset();
    unschedule("tick");
    isFiring = false;
}

// --- 10: six more moves ----------------------------------------------------------------------

engine::RefPtr<mPropNode_10> mPropNode_10::create() {
    return makeBooster<mPropNode_10>();
}

bool mPropNode_10::init() {
    if (!mPropNode::init()) return false;
    takeDescription("nihao12");
    bulletCount = 0;
    isFiring = false;
    ticking = false;
    return true;
}

void mPropNode_10::onExit() {
    // Projectiles of a level that has gone add no moves to it.
    bullets.clear();
    mPropNode::onExit();
}

void mPropNode_10::doLogic() {
    if (isFiring) return;
    isFiring = true;
    consumeOne();
    if (!ticking) {
        ticking = true;
        schedule([this](float dt) { tick(dt); }, "tick");
    }
    nextBullet();
}

void mPropNode_10::nextBullet() {
    if (bulletCount >= kBullets) {
        bulletCount = 0;
        isFiring = false;
        return;
    }
    ++bulletCount;
    runAction(engine::Sequence::create(engine::DelayTime::create(kLaunchInterval),
                                       engine::CallFunc::create([this] { nextBullet(); }))
                  .get());
    auto shot = mBulletForAddStep::create();
    if (!shot || !launchFrom(this, shot.get(), board)) return;
    shot->doAction();
    bullets.add(shot.get());
}

void mPropNode_10::tick(float dt) {
    bullets.tick(dt);
    if (!bullets.empty() || isFiring) return;
    unschedule("tick");
    ticking = false;
    // Moves ran out while the projectiles flew: they are back now.
    BoardHud* hud = board ? board->gameUI.get() : nullptr;
    if (!hud) return;
    hud->setStepOver(false);
    hud->setStep_ShowOver(false);
    engine::log("getStep_ShowOver -> %d", hud->getStep_ShowOver() ? 1 : 0);
    engine::log("getStepOver  -> %d", hud->getStepOver() ? 1 : 0);
}
