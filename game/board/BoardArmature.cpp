#include "board/BoardArmature.h"

#include <set>

#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"

engine::RefPtr<BoardArmature> BoardArmature::create(const Files& files, const std::string& name,
                                                    const std::string& standInPicture) {
    return engine::makeRef<BoardArmature>(files, name, standInPicture);
}

bool BoardArmature::init(const Files& files, const std::string& name,
                         const std::string& standInPicture) {
    auto& manager = engine::ArmatureDataManager::getInstance();
    // The export is loaded once and shared, so later pieces of the same kind skip the file work.
    bool loaded = manager.isArmatureFileLoaded(files.exportJson);
    if (!loaded) {
        loaded = files.plist.empty()
                     ? manager.addArmatureFileInfo(files.exportJson)
                     : manager.addArmatureFileInfo(files.image, files.plist, files.exportJson);
    }
    engine::RefPtr<engine::Armature> armature;
    // A loaded export may still lack an armature of this name, so the name is checked as well.
    if (loaded && manager.getArmatureData(name)) armature = engine::Armature::create(name);
    if (armature) {
        // The raw pointer does not own the armature; the child list does, so it must stay a child
        // while the pointer is used.
        m_armature = armature.get();
        addChild(armature.get());
        setContentSize(armature->getContentSize());
        armature->getAnimation()->setMovementEventCallFunc(
            [this](engine::Armature*, engine::MovementEventType type, const std::string& id) {
                if (type == engine::COMPLETE) complete(id);
            });
        return true;
    }
    // Once per armature: pieces are made by the dozen.
    static std::set<std::string> reported;
    if (reported.insert(name).second)
        engine::log("BoardArmature: armature \"%s\" of \"%s\" is missing, showing \"%s\"",
                    name.c_str(), files.exportJson.c_str(), standInPicture.c_str());
    if (!standInPicture.empty()) {
        if (auto sprite = engine::Sprite::create(standInPicture)) {
            // Anchored at its lower left corner, the picture covers exactly the content size taken
            // from it.
            sprite->setAnchorPoint(engine::Vec2(0, 0));
            setContentSize(sprite->getContentSize());
            addChild(sprite.get());
        }
    }
    return true;
}

// The length test comes first because size() - 2 would wrap around for shorter names: "idle_p"
// loops, "p" does not.
bool BoardArmature::standInLoops(const std::string& movement) {
    return movement.size() >= 2 && movement.compare(movement.size() - 2, 2, "_p") == 0;
}

void BoardArmature::play(const std::string& movement) {
    m_movement = movement;
    if (m_armature) {
        m_armature->getAnimation()->play(movement);
        return;
    }
    // A movement replaced before its time must not report completion later.
    unschedule("standIn");
    if (standInLoops(movement)) return;
    // The name is captured by value, since the caller's string may be gone when the timer fires.
    scheduleOnce([this, movement](float) { complete(movement); }, "standIn", kStandInSeconds);
}

void BoardArmature::complete(const std::string& movement) {
    if (!m_onComplete) return;
    // The callback may remove this node; keep it alive until the call returns.
    engine::RefPtr<BoardArmature> keep(this);
    // The callback may call setOnComplete and so replace the function while it runs; the copy
    // stays intact.
    auto fn = m_onComplete;
    fn(movement);
}
