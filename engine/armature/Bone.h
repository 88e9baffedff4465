#pragma once
// One bone of an armature: its place relative to its parent bone (the pose the animation
// sets), the sprite frame it shows, its draw order and its colour. The armature works out
// where every bone lies and draws their pictures; a bone is no node of its own. The
// animation poses the bones only when they are read or drawn, so every getter and setter
// here first brings the bone up to the animation's time.
#include <string>
#include <vector>

#include "engine/armature/ArmatureData.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"

namespace engine {

class Armature;

class Bone : public Ref {
public:
    const std::string& getName() const { return m_data->name; }
    const BoneData& getBoneData() const { return *m_data; }
    Bone* getParentBone() const { return m_parent; }
    Armature* getArmature() const { return m_armature; }

    // The pose relative to the parent bone; the animation overwrites it while it plays.
    const BonePose& getPose() const;
    void setPose(const BonePose& pose);

    // Where the bone's origin lies in the armature's node space (a child added to the
    // armature at this point sits on the bone), with the current pose.
    Vec2 getWorldPosition() const;
    // Bone space -> the armature's node space.
    const AffineTransform& getNodeToArmatureTransform() const;
    // The bone's origin in world (design) space.
    Vec2 getScreenPosition() const;

    int getZOrder() const;
    void setZOrder(int z);
    // Index into the bone's displays; -1 shows nothing. An index past the list is logged
    // and shows nothing.
    void changeDisplayByIndex(int index);
    // Shows a sprite frame of the cache instead (logged and nothing shown when missing).
    void changeDisplayByFrameName(const std::string& frameName);
    int getDisplayIndex() const;
    // The sprite drawn for the bone, or null while it shows nothing.
    Sprite* getDisplayNode() const;
    // A bone hidden from code stays hidden whatever the animation shows.
    void setVisible(bool visible) { m_visible = visible; }
    bool isVisible() const { return m_visible; }

    bool init(Armature* armature, const BoneData* data, Bone* parent);
    Bone() = default;

private:
    friend class Armature;
    void refreshPose() const;
    void show(SpriteFrame* frame);

    Armature* m_armature = nullptr;
    const BoneData* m_data = nullptr;  // owned by the armature's data
    Bone* m_parent = nullptr;          // held by the armature
    BonePose m_pose;
    AffineTransform m_toArmature;
    int m_z = 0;
    int m_displayIndex = -1;
    std::string m_frameName;  // what is shown, to skip needless changes
    RefPtr<Sprite> m_sprite;
    bool m_showing = false;
    bool m_visible = true;
};

}  // namespace engine
