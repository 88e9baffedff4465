/*
 * Shows the level's mascot as an armature and chains its movements. A movement starts through
 * setAction(), and when it completes the armature calls back to choose the next one, which again
 * goes through setAction(). The count of finished wins, kept between callbacks, decides when the
 * cheering ends.
 */
#include "play/mMapGirl.h"

#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"

engine::RefPtr<mMapGirl> mMapGirl::create() {
    auto girl = engine::RefPtr<mMapGirl>(new mMapGirl());
    if (!girl->init()) return nullptr;
    return girl;
}

bool mMapGirl::init() {
    if (!BoardMascot::init()) return false;
    engine::ArmatureDataManager::getInstance().addArmatureFileInfo(kExport);
    auto armature = engine::Armature::create("zhurengong");
    if (armature) {
        // Her feet stand on the mascot's position.
        armature->setAnchorPoint(engine::Vec2(0.5f, 0));
        addChild(armature.get());
        m_armature = armature.get();
        m_armature->getAnimation()->play("zhanli");
        m_armature->getAnimation()->setMovementEventCallFunc(this, &mMapGirl::onArmatureActionOver);
    } else {
        engine::log("mMapGirl: no armature \"zhurengong\"; the mascot stays still");
    }
    m_action = "zhanli";
    m_winCount = 0;
    return true;
}

void mMapGirl::onExit() {
    engine::ArmatureDataManager::getInstance().removeArmatureFileInfo(kExport);
    engine::TextureCache::getInstance().removeTextureForKey(kTexture);
    BoardMascot::onExit();
}

// The name is recorded even without an armature, but then no callback follows and the chain stops
// there.
void mMapGirl::setAction(const std::string& movement) {
    m_action = movement;
    if (m_armature) m_armature->getAnimation()->play(movement);
    engine::log("%s", movement.c_str());
}

void mMapGirl::onArmatureActionOver(engine::Armature*, engine::MovementEventType type,
                                    const std::string& movement) {
    if (type != engine::COMPLETE) return;
    if (movement == "zhanli") {
        setAction("zhanli");
    } else if (movement == "shengli") {
        // One request plays "shengli" four times: the first three completions raise the count to
        // 3, and the fourth switches to "deyi".
        if (m_winCount > 2) {
            setAction("deyi");
        } else {
            setAction("shengli");
            ++m_winCount;
        }
    } else if (movement == "deyi") {
        // After a full run of wins the count is 3, so nothing follows "deyi"; with 2 or fewer she
        // returns to standing.
        if (m_winCount <= 2) setAction("zhanli");
    }
}
