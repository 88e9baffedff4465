/*
 * Carries a power-up from its waiting glow to its last projectile. Arming it takes the glow away,
 * stores the colour and lets the kind mark its pieces; firing runs the kind's doBuff, whose
 * projectiles are held both here and by the board's effectBox. Each tick moves them on and drops
 * the finished ones, and the power-up counts as running until none is left.
 */
#include "board/mMapBuff.h"

#include <string>

#include "board/mMapBase.h"
#include "board/mMapItem.h"
#include "engine/actions/Actions.h"

namespace {

template <class T>
engine::RefPtr<mMapBuff> makeBuff(int id, bool withBody) {
    engine::RefPtr<T> buff = engine::makeRef<T>();
    if (!buff) return nullptr;
    buff->buffId = id;
    auto body = withBody ? engine::Sprite::create("image/item/item" + std::to_string(id) + ".png")
                         : nullptr;
    if (body) {
        body->setPosition(34, 34);
        buff->addChild(body.get());
        // A plain pointer: the child list owns the sprite. It stays null without a body or when
        // the picture fails to load.
        buff->body = body.get();
    }
    buff->setContentSize(engine::Size(68, 68));
    return engine::RefPtr<mMapBuff>(buff.get());
}

}  // namespace

engine::RefPtr<mMapBuff> mMapBuff_AddNum::createByID(int id, bool withBody) {
    return makeBuff<mMapBuff_AddNum>(id, withBody);
}
engine::RefPtr<mMapBuff> mMapBuff_Cross::createByID(int id, bool withBody) {
    return makeBuff<mMapBuff_Cross>(id, withBody);
}
engine::RefPtr<mMapBuff> mMapBuff_ColorDestory::createByID(int id, bool withBody) {
    return makeBuff<mMapBuff_ColorDestory>(id, withBody);
}
engine::RefPtr<mMapBuff> mMapBuff_NoUse::createByID(int id, bool withBody) {
    return makeBuff<mMapBuff_NoUse>(id, withBody);
}

bool mMapBuff::init() {
    bullets.reserve(2);
    return true;
}

void mMapBuff::onExit() {
    // The projectiles are children of the board's effectBox and leave with the board.
    bullets.clear();
    // The glow hangs in the board's glowBox, not under this node, so it would stay behind if not
    // removed here.
    removeGlow();
    engine::Node::onExit();
}

void mMapBuff::removeGlow() {
    if (!glow) return;
    glow->stopAllActions();
    glow->removeFromParent();
    glow.reset();
}

// The caller puts the sprite into the scene. It starts invisible, and the first pulse comes after
// 0.5 s.
engine::RefPtr<engine::Sprite> mMapBuff::makeBuffEffect() {
    auto sprite = engine::Sprite::create("image/item/item" + std::to_string(buffId) + ".png");
    if (!sprite) sprite = engine::Sprite::create();
    sprite->setOpacity(0);
    sprite->setBlendFunc(engine::BlendFunc::ADDITIVE);
    glow = sprite;
    // The pulse lives on the glow alone, so it never outlives the power-up's reach.
    sprite->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                               engine::CallFuncN::create(onBuffEffectActionOver)));
    return sprite;
}

// The actions run side by side: opacity peaks at 0.2 s and is gone at 0.6 s, growth ends at 0.3 s,
// and the glow stays dark until the callback restarts it at 2 s.
void mMapBuff::onBuffEffectActionOver(engine::Node* glow) {
    if (!glow) return;
    glow->setScale(0.8f);
    glow->setOpacity(100);
    glow->runAction(engine::Sequence::create(engine::FadeTo::create(0.2f, 255),
                                             engine::FadeTo::create(0.4f, 0)));
    glow->runAction(engine::ScaleTo::create(0.3f, 1.3f));
    glow->runAction(engine::Sequence::create(engine::DelayTime::create(2.0f),
                                             engine::CallFuncN::create(onBuffEffectActionOver)));
}

bool mMapBuff::isFree(const mMapItem* item) {
    return item && !item->isFrozen && !item->isCollected && !item->isFlying;
}

// isStarted stays set after firing, so a later start changes neither colour nor marks. The colour
// is stored first because markTargets reads it and may replace it.
void mMapBuff::start(int colour) {
    if (isStarted || isPending) return;
    removeGlow();
    buffColor = colour;
    isStarted = true;
    isPending = true;
    if (map) markTargets();
}

void mMapBuff::tick(float dt) {
    // Shots that landed since the last tick have now held the phase open long enough.
    landedShots = 0;
    for (std::size_t i = 0; i < bullets.size();) {
        // The reference keeps the bullet alive through its own tick and the erase. After an erase
        // the next bullet sits at i, so the index stays.
        engine::RefPtr<mBullet> bullet = bullets[i];
        bullet->tick(dt);
        if (!bullet->isDone) {
            ++i;
            continue;
        }
        bullet->removeFromParent();
        bullets.erase(bullets.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void mMapBuff::keep(mBullet* bullet) {
    if (!bullet || !map) return;
    bullet->setMap(map);
    bullets.emplace_back(bullet);
    map->effectBox->addChild(bullet);
}

bool mMapBuff::landsAtOnce() const {
    return map && map->isLogicOnly();
}

void mMapBuff::fire() {
    engine::RefPtr<mMapBuff> keep(this);
    // Cleared before doBuff, so whatever that sets off no longer sees this power-up as pending.
    isPending = false;
    doBuff();
    setVisible(false);
    setTag(kSpentTag);
}

void mMapBuff::launchAt(mBullet* bullet, engine::Vec2 target) {
    if (!bullet || !map) return;
    bullet->setPosition(getPosition());
    // keep comes before aiming, so the bullet already has its board and parent when it gets its
    // target.
    keep(bullet);
    bullet->setTargetPos(target);
}
