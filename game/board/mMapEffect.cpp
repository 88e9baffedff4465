/*
 * Plays one named armature movement and takes itself off its parent when that movement reports its
 * end.
 */
#include "board/mMapEffect.h"

engine::RefPtr<mMapEffect> mMapEffect::create() {
    return engine::makeRef<mMapEffect>();
}

void mMapEffect::make(const std::string& name) {
    auto armature = BoardArmature::create(
        {"image/item/texiao0.png", "image/item/texiao0.plist", "image/item/texiao.ExportJson"},
        "texiao", "");
    armature->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // Set before play, so that even a movement that ends at once finds its handler.
    armature->setOnComplete(
        [this](const std::string& movement) { onArmatureActionOver(movement); });
    armature->play(name);
    addChild(armature.get());
    m_armature = armature.get();
}

void mMapEffect::onArmatureActionOver(const std::string&) {
    removeFromParent();
}
