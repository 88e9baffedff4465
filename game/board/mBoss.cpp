// The boss's life: creation, damage, stuns, anger and the per-settle step.
#include "board/mBoss.h"

#include <cstdio>

#include "board/mMapBase.h"
#include "board/mMapHelp.h"
#include "core/mMath.h"
#include "core/mMusic.h"
#include "core/mTools.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace {

constexpr const char* kSharedAtlasImage = "image/boss/boss30.png";
constexpr const char* kSharedAtlasPlist = "image/boss/boss30.plist";

}  // namespace

std::string mMapBoss::armatureName(int id) {
    return std::string("boss") + (id <= 9 ? "0" : "") + std::to_string(id);
}

std::string mMapBoss::armatureFile(int id) {
    return "image/boss/" + armatureName(id) + ".ExportJson";
}

bool mMapBoss::usesSharedAtlas(int id) {
    return id == 3 || id > 7;
}

engine::RefPtr<mMapBoss> mMapBoss::createBoss(const _BossData& data) {
    return engine::makeRef<mMapBoss>(data);
}

bool mMapBoss::init(const _BossData& data) {
    bossId = data.id;
    damageFactor = data.damageFactor;
    std::vector<std::string> parts;
    if (!data.attackList.empty()) mTools::StringSplit(data.attackList, ',', parts);
    attacks.clear();
    for (const std::string& p : parts) attacks.push_back(mMath::charToInt(p.c_str()));

    // Recorded before the armature is made, so that releaseArt still does its removal if creation
    // fails below and init returns false.
    m_file = armatureFile(bossId);
    BoardArmature::Files files{"", "", m_file};
    if (usesSharedAtlas(bossId)) {
        files.image = kSharedAtlasImage;
        files.plist = kSharedAtlasPlist;
    }
    auto made = BoardArmature::create(files, armatureName(bossId), "image/boss/zhurengong.png");
    if (!made) return false;
    armature = made.get();
    addChild(made.get());
    // The end of a movement picks the next one. Without this link a big-face phase would neither
    // open for swipes nor reach endBigFace.
    armature->setOnComplete([this](const std::string& movement) {
        onArmatureActionOver(armature->getArmature(), engine::COMPLETE, movement);
    });
    currentMovement = "zhanli";
    play(currentMovement);

    if (auto label = engine::LabelTTF::create("100", "Arial", 40)) {
        label->setAnchorPoint(engine::Vec2(1, 0));
        label->setPosition(-70, 0);
        label->setVisible(false);
        addChild(label.get(), 10);
        lifeLabel = label.get();
    }
    return true;
}

void mMapBoss::onExit() {
    bullets.clear();
    // The hint is a child of the running scene, not of the boss, so it would stay on screen if it
    // were not removed here.
    removeFingerHint();
    releaseArt();
    BoardBoss::onExit();
}

mMapBoss::~mMapBoss() {
    releaseArt();
}

void mMapBoss::releaseArt() {
    // Both onExit and the destructor come here; the emptied name makes the second call do nothing,
    // so the shared atlas is not dropped twice.
    if (m_file.empty()) return;
    engine::ArmatureDataManager::getInstance().removeArmatureFileInfo(m_file);
    m_file.clear();
    if (usesSharedAtlas(bossId)) {
        engine::SpriteFrameCache::getInstance().removeSpriteFramesFromFile(kSharedAtlasPlist);
        engine::TextureCache::getInstance().removeTextureForKey(kSharedAtlasImage);
    }
}

void mMapBoss::setMap(mMapBase* board) {
    map = board;
    if (!map) return;
    // The tutorial levels show the attack at the first move; level 0 also holds the big
    // face's clock until the player's first swipe.
    if (map->level == 0) {
        // The first step counts this down to -1, which goes straight to the attack and skips the
        // warning at 1.
        attackCountdown = 0;
        holdBigFaceTime = true;
    } else if (map->level == 5) {
        attackCountdown = 0;
    }
}

void mMapBoss::tick(float dt) {
    bullets.tick(dt);
    if (bigFace && !holdBigFaceTime) {
        bigFaceTime -= dt;
        if (bigFaceTime <= 0) setBigFace(false);
    }
}

void mMapBoss::step() {
    if (!map || !map->needItemLogic || isDead || bigFace) return;
    // Damage adds up only between two steps that get this far: two hits of 6 in one move make 12
    // and stun, but with a step between them they do not.
    turnDamage = 0;
    if (bossStunTurns >= 1) {
        --bossStunTurns;
        if (bossStunTurns == 0) setStun(false);
        return;
    }
    --attackCountdown;
    if (attackCountdown == 1) {
        // The warning, one move before the attack.
        currentMovement = "zanqi";
        play(currentMovement);
        mMusic::playEffect("sfx_boss_s2.mp3");
    } else if (attackCountdown <= 0) {
        // From 5, the warning comes on the fourth step and the next attack on the fifth; from 3,
        // on the second and third.
        attackCountdown = isAngry ? 3 : 5;
        attack();
    }
}

void mMapBoss::hit(int n) {
    mMusic::playEffect("sfx_boss_s1.mp3");
    if (isDead) return;
    // The tutorial's boss steps wait for the boss to be hurt.
    if (map && map->help) map->help->onBossHurt();
    if (bossStunTurns <= 0) {
        turnDamage += n;
        if (turnDamage > kStunDamage) setStun(true);
    } else {
        // The hit that causes a stun is not counted here, only later ones. setStun leaves the
        // count alone, so 8 in one stun and 4 in the next reach the 12 that open the face.
        bigfaceCount += n;
        engine::log("bigfaceCount %d", bigfaceCount);
    }
    // The factor scales only the life lost. With a factor of 0.5, a hit of 4 costs 2 life but
    // still counts as 4 towards a stun or the big face.
    bossLife -= damageFactor * static_cast<float>(n);
    if (bossLife > 0) {
        // A stun started a few lines above has already set bossStunTurns, so the hurt movement
        // does not replace the stun movement.
        if (bossStunTurns <= 0 && !bigFace) play("shoushang");
        if (bossLife <= kAngryLife) angry();
    } else if (!armature || armature->getCurrentMovement() != "shibai") {
        isDead = true;
        // Anger may have doubled the speed, and the defeat plays at normal pace.
        setAnimationSpeed(1);
        if (armature) {
            armature->setColor(engine::Color3B::WHITE);
            if (armature->getArmature()) armature->getArmature()->setColor(engine::Color3B::WHITE);
        }
        play("shibai");
        mMusic::playEffect("sfx_boss_s7.mp3");
    }
    showLife();
}

void mMapBoss::hitByRocket() {
    if (isDead) return;
    // Taken directly, so damageFactor does not apply: 100 becomes 75. The hit(0) at the end then
    // checks for anger or defeat and updates the label, so the life must be lowered before it.
    bossLife -= 25;
    setStun(true);
    // Longer than a stun by damage, also when the boss was stunned already.
    bossStunTurns = 5;
    hit(0);
}

void mMapBoss::setStun(bool on) {
    // A second stun neither extends the running one nor counts for the achievement again.
    if (on && bossStunTurns > 0) return;
    if (on) {
        bossStunTurns = kStunSteps;
        attackCountdown = 4;
        currentMovement = "yunxuan";
        play(currentMovement);
        boardHost().complateByTye(kStunAchievement, 1);
        mMusic::playEffect("sfx_boss_s4.mp3");
        return;
    }
    bossStunTurns = 0;
    // Counted from the next step: a calm boss attacks on the fourth one, an angry boss on the
    // second, with the warning on the step before.
    attackCountdown = isAngry ? 2 : 4;
    currentMovement = "zhanli";
    if (bossLife <= 0)
        play("shibai");
    else if (isAngry && !jinuShown && bossId != 2)
        play("jinu");
    else
        play("zhanli");
}

void mMapBoss::showLife() {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(bossLife));
    if (lifeLabel) lifeLabel->setString(text);
    engine::log("bossLife %f", static_cast<double>(bossLife));
}

void mMapBoss::play(const std::string& movement) {
    if (armature) armature->play(movement);
}

const std::string& mMapBoss::getPlayingMovement() const {
    // The result is a reference, so the case without an armature needs a string that outlives the
    // call.
    static const std::string none;
    return armature ? armature->getCurrentMovement() : none;
}

void mMapBoss::setAnimationSpeed(float speed) {
    animationSpeed = speed;
    if (armature && armature->getArmature())
        armature->getArmature()->getAnimation()->setSpeedScale(speed);
}
