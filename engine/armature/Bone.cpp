// Bones: pose, display and draw order.
#include "engine/armature/Bone.h"

#include "engine/armature/Armature.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"

namespace engine {

// Fails before a member is set when the armature or data is missing. Apart from the accessors that
// only copy fields, the other methods count on m_data and m_sprite being set here.
bool Bone::init(Armature* armature, const BoneData* data, Bone* parent) {
    if (!armature || !data) return false;
    m_armature = armature;
    m_data = data;
    m_parent = parent;
    m_pose = data->pose;
    m_z = data->z;
    m_sprite = Sprite::create();
    if (!m_sprite) return false;
    m_sprite->setAnchorPoint(Vec2(0.5f, 0.5f));
    // Must come after m_data and m_sprite are set, since the display list is read and the sprite
    // written. It also asks the armature to refresh its pose while this bone is still being set
    // up.
    changeDisplayByIndex(data->display);
    return true;
}

void Bone::refreshPose() const {
    if (m_armature) m_armature->refreshPose();
}

const BonePose& Bone::getPose() const {
    refreshPose();
    return m_pose;
}

void Bone::setPose(const BonePose& pose) {
    // Posed first, so that the animation's pending pose does not overwrite this one later.
    refreshPose();
    m_pose = pose;
    if (m_armature) m_armature->markPoseDirty();
}

// The reference is to the bone's own member, so a later update changes what it reads; copy it to
// keep a value.
const AffineTransform& Bone::getNodeToArmatureTransform() const {
    if (m_armature) m_armature->updateBoneTransforms();
    return m_toArmature;
}

Vec2 Bone::getWorldPosition() const {
    const AffineTransform& t = getNodeToArmatureTransform();
    // The translation part is where the transform sends the bone's origin (0, 0).
    return {t.tx, t.ty};
}

Vec2 Bone::getScreenPosition() const {
    return m_armature ? m_armature->convertToWorldSpace(getWorldPosition()) : getWorldPosition();
}

int Bone::getZOrder() const {
    refreshPose();
    return m_z;
}

void Bone::setZOrder(int z) {
    // Refreshed before the comparison, so z is checked against the animation's current value and
    // not a stale one.
    refreshPose();
    if (z == m_z) return;
    m_z = z;
    if (m_armature) m_armature->markOrderDirty();
}

void Bone::show(SpriteFrame* frame) {
    // With no frame the sprite keeps its last picture; m_showing alone tells that nothing is
    // shown.
    m_showing = frame != nullptr;
    if (frame) m_sprite->setSpriteFrame(frame);
}

int Bone::getDisplayIndex() const {
    refreshPose();
    return m_displayIndex;
}

Sprite* Bone::getDisplayNode() const {
    refreshPose();
    return m_showing ? m_sprite.get() : nullptr;
}

void Bone::changeDisplayByIndex(int index) {
    refreshPose();
    // The index alone is not enough: after a change by frame name it is -1, so asking for -1 then
    // must still go on and hide the picture.
    if (index == m_displayIndex && m_frameName.empty()) return;
    m_displayIndex = index;
    m_frameName.clear();
    if (index < 0) {
        show(nullptr);
        return;
    }
    if (index >= static_cast<int>(m_data->displays.size())) {
        log("Armature: bone \"%s\" has no display %d", m_data->name.c_str(), index);
        show(nullptr);
        return;
    }
    const std::string& name = m_data->displays[static_cast<std::size_t>(index)];
    // An empty name in the list is a display that shows nothing, and the cache is not asked for
    // it.
    show(name.empty() ? nullptr : SpriteFrameCache::getInstance().getSpriteFrameByName(name));
}

void Bone::changeDisplayByFrameName(const std::string& frameName) {
    refreshPose();
    if (!m_frameName.empty() && frameName == m_frameName) return;
    m_frameName = frameName;
    m_displayIndex = -1;
    show(frameName.empty() ? nullptr
                           : SpriteFrameCache::getInstance().getSpriteFrameByName(frameName));
}

}  // namespace engine
