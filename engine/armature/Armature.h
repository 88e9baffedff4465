#pragma once
// A skeletal animation node: the bones of an armature from the ArmatureDataManager, each
// showing a sprite frame, moved by its ArmatureAnimation every frame while the node runs.
//
// Node space: the bones' own coordinates moved so that the corner of the box round the
// pictures in the setup pose is the origin; the content size is that box's size. An export
// whose pictures start at (0, 0) keeps its coordinates unchanged. With the default anchor
// (0, 0) the box's corner sits at the position; anchor (0.5, 0.5) centres the box there.
// Colour and opacity cascade to the bones' pictures.
#include <memory>
#include <string>
#include <vector>

#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureData.h"
#include "engine/armature/Bone.h"
#include "engine/render/BlendFunc.h"
#include "engine/scene/Node.h"

namespace engine {

class Armature : public Node {
public:
    // Null and a log line when no loaded export holds the armature.
    static RefPtr<Armature> create(const std::string& name);
    bool init(const std::string& name);
    ~Armature() override;

    const std::string& getArmatureName() const { return m_data->name; }
    const ArmatureData& getArmatureData() const { return *m_data; }
    ArmatureAnimation* getAnimation() const { return m_animation.get(); }

    // Null and a log line when there is no such bone; findBone only asks.
    Bone* getBone(const std::string& name) const;
    Bone* findBone(const std::string& name) const;
    const std::vector<RefPtr<Bone>>& getBones() const { return m_bones; }
    int getBoneIndex(const Bone* bone) const;

    // Applied to every bone's picture.
    void setBlendFunc(const BlendFunc& blend) { m_blend = blend; }
    const BlendFunc& getBlendFunc() const { return m_blend; }

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& world) override;

    // Poses the bones at the animation's current time if it has moved on; reading a bone
    // or drawing does it first.
    void refreshPose();
    // Brings every bone's place up to date after pose changes (drawing does it too).
    void updateBoneTransforms();
    void markPoseDirty() { m_poseDirty = true; }
    void markOrderDirty() { m_orderDirty = true; }

    Armature() = default;

private:
    void computeBounds();

    std::shared_ptr<const ArmatureData> m_data;
    std::vector<RefPtr<Bone>> m_bones;         // parents before children
    std::vector<int> m_parentIndex;            // index of each bone's parent, -1 for none
    std::vector<AffineTransform> m_boneSpace;  // bone space -> armature bone space
    std::vector<Bone*> m_drawOrder;
    std::unique_ptr<ArmatureAnimation> m_animation;
    Vec2 m_origin;  // bone space point that is the node's (0, 0)
    BlendFunc m_blend = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    bool m_poseDirty = true;
    bool m_orderDirty = true;
};

}  // namespace engine
