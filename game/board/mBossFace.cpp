// The boss's movements chained by their ends, and the big-face phase with its swipes.
#include <climits>

#include "board/mBoss.h"
#include "board/mMapBase.h"
#include "core/mData.h"
#include "core/mMath.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/TransformActions.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

void mMapBoss::checkBigFace() {
    // The blow that beats the boss opens no face: the level is won.
    if (isDead) return;
    // The count is cleared both when the face opens and when it closes, so one run of damage opens
    // one phase.
    if (bigfaceCount >= kBigFaceDamage) setBigFace(true);
}

engine::Vec2 mMapBoss::faceOnScreen() const {
    return armature ? convertToWorldSpace(armature->getPosition()) : convertToWorldSpace({0, 0});
}

void mMapBoss::setBigFace(bool on) {
    // A repeated call must not restart the clock or clear the swipes counted so far.
    if (bigFace == on) return;
    bigFace = on;
    const float w = static_cast<float>(mData::m_WIDTH / 2);
    const float h = static_cast<float>(mData::m_HEIGHT / 4);
    if (on) {
        // This covers the entry movement. When "yichu" ends, the clock is set to kSwipeSeconds
        // whatever is left of it.
        bigFaceTime = kBigFaceSeconds;
        bigfaceCount = 0;
        faceHits = 0;
        play("yichu");
        currentMovement = "zhanli";
        if (armature) {
            // The face comes to the lower middle of the screen.
            const engine::Vec2 at = faceOnScreen();
            armature->stopActionByTag(kFaceMoveTag);
            auto move =
                engine::Sequence::create(engine::DelayTime::create(0.5f),
                                         engine::MoveBy::create(0.5f, {w - at.x, h - at.y}));
            move->setTag(kFaceMoveTag);
            armature->runAction(move.get());
        }
        return;
    }
    removeFingerHint();
    // Hits during the phase may have raised the count again, as the stun does not run down
    // meanwhile. Left standing, it could reopen the face at a later settle.
    bigfaceCount = 0;
    // The end of this movement calls endBigFace, where the counted swipes are turned into damage.
    play("suohui");
    swipeOpen = false;
    if (armature) {
        // Back home in the top panel: the boss's own origin.
        armature->stopActionByTag(kFaceMoveTag);
        auto move = engine::Sequence::create(engine::DelayTime::create(0.2f),
                                             engine::MoveTo::create(0.5f, {0, 0}));
        move->setTag(kFaceMoveTag);
        armature->runAction(move.get());
    }
}

void mMapBoss::bigFaceHit(bool toRight) {
    currentMovement = "daiji";
    engine::Vec2 p = faceOnScreen();
    if (toRight) {
        p = p + engine::Vec2(-100, 120);
        play("choulianL");
    } else {
        p = p + engine::Vec2(100, 120);
        play("choulianR");
    }
    // Life is not touched yet: endBigFace takes 0.3 for each swipe, so 10 swipes cost 3 life.
    ++faceHits;
    // Level 0's clock starts with the first swipe.
    holdBigFaceTime = false;
    // A random shift of up to 50 points each way keeps repeated slaps from landing on one spot.
    p = p + engine::Vec2(static_cast<float>(mMath::random(100) - 50),
                         static_cast<float>(mMath::random(100) - 50));
    if (map) map->addEffectToPosition("chouliantexiao", p);
}

void mMapBoss::onArmatureActionOver(engine::Armature* /*armature*/, engine::MovementEventType type,
                                    const std::string& movement) {
    if (type != engine::COMPLETE) return;
    if (movement == "gongji") {
        play("deyi");
    } else if (movement == "deyi") {
        // The warning left currentMovement at "zanqi"; without this reset the boss would return to
        // charging after its attack.
        currentMovement = "zhanli";
        play(currentMovement);
    } else if (movement == "shoushang") {
        // Anger set by a hit is shown only here or at the end of a stun, so the hurt movement
        // plays out first.
        if (isAngry && !jinuShown && bossId != 2) {
            engine::log("shoushang");
            play("jinu");
        } else {
            play(currentMovement);
        }
    } else if (movement == "jinu") {
        jinuShown = true;
        // The doubled speed stays until the defeat sets it back to 1.
        setAnimationSpeed(2);
        play(currentMovement);
    } else if (movement == "shibai" || movement == "daiji") {
        // The defeat stays on its last frame; the face waits for swipes.
    } else if (movement == "yichu") {
        showFingerHint();
        play("daiji");
        bigFaceTime = kSwipeSeconds;
        swipeOpen = true;
    } else if (movement == "suohui") {
        endBigFace();
    } else if (movement == "choulianL" || movement == "choulianR") {
        play("daiji");
    } else {
        // Movements without a follow-up of their own, such as "zhanli", "zanqi" and "yunxuan",
        // repeat for as long as currentMovement names them.
        play(currentMovement);
    }
}

void mMapBoss::endBigFace() {
    bigFace = false;
    // The stun has to end before hit(0), which plays no hurt movement on a stunned boss.
    setStun(false);
    if (faceHits > 0) {
        bossLife -= kLifePerSwipe * static_cast<float>(faceHits);
        // The tutorial's big face always ends the fight.
        if (map && map->level == 0) bossLife = 0;
        hit(0);
        // Needed again because hit(0) may just have made the boss angry. Life 36 less 5 swipes is
        // 34.5, so the countdown becomes 2 instead of the 4 set above.
        setStun(false);
    }
    if (!map) return;
    if (bossLife <= 0) {
        map->win = true;
    } else if (map->gameUI && map->gameUI->getStep() <= 0) {
        map->gameUI->setStepOver(true);
    }
}

void mMapBoss::showFingerHint() {
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    // A hint already on screen is kept; a second one would overwrite the only reference used to
    // remove the first.
    if (!scene || fingerHint) return;
    auto finger = engine::Sprite::create("image/finger.png");
    if (!finger) return;
    const float w = static_cast<float>(mData::m_WIDTH / 2);
    const float h = static_cast<float>(mData::m_HEIGHT / 2);
    finger->setPosition(w - 100, h - 250);
    scene->addChild(finger.get(), INT_MAX);
    auto swing = engine::Sequence::create(engine::MoveTo::create(0.2f, {w + 100, h - 250}),
                                          engine::MoveTo::create(0.2f, {w - 100, h - 250}));
    finger->runAction(engine::RepeatForever::create(swing.get()).get());
    fingerHint = finger;
}

void mMapBoss::removeFingerHint() {
    if (!fingerHint) return;
    fingerHint->removeFromParent();
    fingerHint.reset();
}
