// Armature nodes: bones, their places and drawing.
#include "engine/armature/Armature.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Log.h"
#include "engine/render/QuadBuilder.h"

namespace engine {

namespace {

AffineTransform localTransform(const BonePose& p) {
    // Scale, then turn clockwise, then move: the same order as a node's transform.
    AffineTransform t{p.scaleX, 0, 0, p.scaleY, 0, 0};
    if (p.rotation != 0) {
        float r = p.rotation * static_cast<float>(M_PI) / 180.0f;
        float c = std::cos(r), s = std::sin(r);
        t = t.then({c, -s, s, c, 0, 0});
    }
    // Set after the turn, so a bone's own scale and rotation do not affect its offset from the
    // parent.
    t.tx = p.x;
    t.ty = p.y;
    return t;
}

// Multiplies two channels as fractions of 255, rounding to nearest. 255 leaves the other value
// unchanged, and 128 with 128 gives 64.
std::uint8_t scale255(std::uint8_t a, std::uint8_t b) {
    return static_cast<std::uint8_t>((static_cast<unsigned>(a) * b + 127u) / 255u);
}

}  // namespace

RefPtr<Armature> Armature::create(const std::string& name) {
    return makeRef<Armature>(name);
}

Armature::~Armature() = default;

bool Armature::init(const std::string& name) {
    if (!Node::init()) return false;
    m_data = ArmatureDataManager::getInstance().getArmatureData(name);
    if (!m_data) {
        log("Armature: no loaded export holds the armature \"%s\"", name.c_str());
        return false;
    }
    for (const BoneData& data : m_data->bones) {
        // The data must list parents before children, because findBone sees only the bones made so
        // far. A parent name it does not find leaves the bone as a root with index -1.
        Bone* parent = data.parent.empty() ? nullptr : findBone(data.parent);
        RefPtr<Bone> bone(new Bone());
        // The bone is handed a pointer into m_data, whose shared ownership keeps that entry alive
        // for as long as the armature holds it.
        if (!bone->init(this, &data, parent)) return false;
        m_parentIndex.push_back(parent ? getBoneIndex(parent) : -1);
        m_bones.push_back(bone);
    }
    // The constructor reads the frame rate from m_data, so the data must be in place by now.
    m_animation = std::make_unique<ArmatureAnimation>(this);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    computeBounds();
    return true;
}

Bone* Armature::findBone(const std::string& name) const {
    for (const auto& bone : m_bones)
        if (bone->getName() == name) return bone.get();
    return nullptr;
}

Bone* Armature::getBone(const std::string& name) const {
    Bone* bone = findBone(name);
    if (!bone) log("Armature: \"%s\" has no bone \"%s\"", m_data->name.c_str(), name.c_str());
    return bone;
}

int Armature::getBoneIndex(const Bone* bone) const {
    for (std::size_t i = 0; i < m_bones.size(); ++i)
        if (m_bones[i].get() == bone) return static_cast<int>(i);
    return -1;
}

void Armature::onEnter() {
    Node::onEnter();
    // Here rather than in init: a node removed with cleanup and added again animates on.
    scheduleUpdate();
}

void Armature::update(float dt) {
    // The animation holds the armature while its listener hears the events.
    m_animation->update(dt);
}

void Armature::refreshPose() {
    // Null while the bones are made.
    if (m_animation) m_animation->refreshPose();
}

void Armature::updateBoneTransforms() {
    // Comes before the dirty test, so that a movement that has moved on is posed and placed in
    // this same call.
    refreshPose();
    if (!m_poseDirty) return;
    m_poseDirty = false;
    AffineTransform toNode{1, 0, 0, 1, -m_origin.x, -m_origin.y};
    // Parents come first, so each bone finds its parent's place already worked out. The
    // bone-space transform of a parent is its armature transform without the origin shift.
    m_boneSpace.resize(m_bones.size());
    for (std::size_t i = 0; i < m_bones.size(); ++i) {
        Bone* bone = m_bones[i].get();
        AffineTransform t = localTransform(bone->m_pose);
        if (m_parentIndex[i] >= 0)
            t = t.then(m_boneSpace[static_cast<std::size_t>(m_parentIndex[i])]);
        // Kept without the origin shift. Chaining children through m_toArmature instead would
        // subtract the origin once more at each level of the hierarchy.
        m_boneSpace[i] = t;
        bone->m_toArmature = t.then(toNode);
    }
}

// Places the bones twice: first with a zero origin, to measure the pictures in bone space, then
// with the corner found, so that m_toArmature includes the shift. m_poseDirty is set before each
// pass because the origin changes without any bone changing. init calls this before a movement can
// start, so it measures the setup pose.
void Armature::computeBounds() {
    m_origin = Vec2();
    m_poseDirty = true;
    updateBoneTransforms();
    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    bool any = false;
    for (const auto& bone : m_bones) {
        Sprite* sprite = bone->getDisplayNode();
        if (!sprite) continue;
        Size s = sprite->getContentSize();
        // The picture is centred on its bone: one of 40 by 20 spans -20..20 and -10..10 before the
        // bone's transform.
        Rect r =
            bone->m_toArmature.applyToRect(Rect(-s.width / 2, -s.height / 2, s.width, s.height));
        minX = std::min(minX, r.getMinX());
        minY = std::min(minY, r.getMinY());
        maxX = std::max(maxX, r.getMaxX());
        maxY = std::max(maxY, r.getMaxY());
        any = true;
    }
    // Without a picture the limits still hold their extreme starting values, so the origin stays
    // at (0, 0) and the size is empty.
    if (any) {
        m_origin = Vec2(minX, minY);
        setContentSize(Size(maxX - minX, maxY - minY));
    } else {
        setContentSize(Size());
    }
    m_poseDirty = true;
    updateBoneTransforms();
}

void Armature::draw(Renderer& renderer, const AffineTransform& world) {
    updateBoneTransforms();
    if (m_orderDirty) {
        m_orderDirty = false;
        m_drawOrder.clear();
        // Refilled from m_bones before each sort, so bones with equal z fall back to bone order,
        // parents first, and not to the result of an earlier sort.
        for (const auto& bone : m_bones) m_drawOrder.push_back(bone.get());
        std::stable_sort(m_drawOrder.begin(), m_drawOrder.end(),
                         [](const Bone* a, const Bone* b) { return a->m_z < b->m_z; });
    }
    const Color3B& tint = getDisplayedColor();
    std::uint8_t alpha = getDisplayedOpacity();
    for (Bone* bone : m_drawOrder) {
        Sprite* sprite = bone->getDisplayNode();
        if (!sprite || !bone->m_visible) continue;
        const BonePose& p = bone->m_pose;
        // The sprite's colour, opacity and blend function are written on each draw from the bone's
        // pose and the armature's own settings, so values set directly on the sprite do not last.
        sprite->setColor({scale255(p.color.r, tint.r), scale255(p.color.g, tint.g),
                          scale255(p.color.b, tint.b)});
        sprite->setOpacity(scale255(p.opacity, alpha));
        sprite->setBlendFunc(m_blend);
        sprite->visit(renderer, bone->m_toArmature.then(world));
    }
}

}  // namespace engine
