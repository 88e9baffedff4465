// The booster projectiles that fly on the fly layer in screen space: AddStep (booster 10)
// and Rocket (booster 9).
#include "board/mBoss.h"
#include "board/mBulletKinds.h"
#include "board/mMapBase.h"
#include "core/mData.h"
#include "core/mMath.h"
#include "engine/actions/PathActions.h"
#include "engine/actions/TransformActions.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "toolkit/BaseParticle.h"

engine::RefPtr<mBulletForAddStep> mBulletForAddStep::create() {
    return engine::makeRef<mBulletForAddStep>();
}

void mBulletForAddStep::doAction() {
    // It ticks itself too, on top of the ticks the booster gives it.
    schedule([this](float dt) { tick(dt); }, "tick");
    const int w = mData::m_WIDTH, h = mData::m_HEIGHT;
    const engine::Vec2 end(static_cast<float>(w - 50), static_cast<float>(h - 170));
    const float r = static_cast<float>(mMath::random(w / 3));
    const engine::Vec2 control(2.0f * static_cast<float>(w) / 3.0f - r, static_cast<float>(h / 3));
    // Between 1 and 1.5 s, so the six projectiles of one use spread out.
    constexpr int kSteps = 1 << 16;
    const float q = static_cast<float>(mMath::random(kSteps)) / kSteps;
    auto move = engine::BezierTo::create(1.0f + 0.5f * q, {control, control, end});
    runFlight(move.get(), kPauseAfterArrival);
}

void mBulletForAddStep::onGetTarget() {
    if (engine::Node* parent = map && map->isLogicOnly() ? nullptr : getParent()) {
        if (auto burst = BaseParticle::bomb()) {
            burst->setPosition(getPosition());
            parent->addChild(burst.get(), 999);
        }
    }
    if (map && map->gameUI) map->gameUI->setStep(map->gameUI->getStep() + 1);
    setVisible(false);
}

void mBulletForAddStep::addTail() {
    makeTail({1, 55, "image/item/bullettail.png", false, true});
}

void mBulletForAddStep::addTailSmoke() {
    makeSmoke();
}

engine::RefPtr<mBulletForRocket> mBulletForRocket::create() {
    return engine::makeRef<mBulletForRocket>();
}

bool mBulletForRocket::init() {
    if (!mBullet::init()) return false;
    if (auto sprite = engine::Sprite::create(kBody)) setBodySprite(sprite.get());
    return true;
}

mMapBoss* mBulletForRocket::targetBoss(mMapBase* board) {
    if (!board || !board->gameUI) return nullptr;
    auto* boss = dynamic_cast<mMapBoss*>(board->gameUI->getBoss());
    if (!boss || boss->isDead) return nullptr;
    return boss;
}

bool mBulletForRocket::doAction() {
    mMapBoss* boss = targetBoss(map);
    if (!boss) {
        engine::log("mBulletForRocket: no boss to fly to");
        setVisible(false);
        isDone = true;
        return false;
    }
    const engine::Vec2 dest = boss->convertToWorldSpace(engine::Vec2(0, 0));
    // In the fly layer's space, which is the screen's unless the layer was moved.
    engine::Node* parent = getParent();
    const engine::Vec2 end = parent ? parent->convertToNodeSpace(dest) : dest;
    auto move = engine::MoveTo::create(1.0f, end);
    runFlight(move.get(), kPauseAfterArrival);
    return true;
}

void mBulletForRocket::onGetTarget() {
    setVisible(false);
    // The boss may have been beaten while the rocket flew.
    if (mMapBoss* boss = targetBoss(map)) boss->hitByRocket();
}
