#pragma once
// What an armature export holds, once read: the bones of each armature in their setup
// pose and the named movements with their per-bone key frames. docs/formats/armature.md
// describes the file these come from.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace engine {

// Easing of a key frame: how the values travel from this key to the next one.
enum class ArmatureEasing {
    Linear,
    Hold,  // the values jump at the next key
    SineIn,
    SineOut,
    SineInOut,
    QuadIn,
    QuadOut,
    QuadInOut,
    CubicIn,
    CubicOut,
    CubicInOut,
    ExpoIn,
    ExpoOut,
    ExpoInOut,
    ElasticIn,
    ElasticOut,
    ElasticInOut,
    BackIn,
    BackOut,
    BackInOut,
    BounceIn,
    BounceOut,
    BounceInOut,
};

// The easing named in a file ("linear", "sineInOut", ...); nullopt for an unknown name.
std::optional<ArmatureEasing> armatureEasingFromName(const std::string& name);
// Eased progress of t in [0, 1].
float applyArmatureEasing(ArmatureEasing easing, float t);

// The values that a key frame moves; each is the bone's setup value where a key leaves it.
struct BonePose {
    float x = 0, y = 0;
    float rotation = 0;  // degrees, clockwise
    float scaleX = 1, scaleY = 1;
    std::uint8_t opacity = 255;
    Color3B color;
};

struct BoneData {
    std::string name;
    std::string parent;  // "" for a root bone
    BonePose pose;       // the setup pose, relative to the parent bone
    int z = 0;
    std::vector<std::string> displays;  // sprite-frame names; "" shows nothing
    int display = 0;                    // shown at setup; -1 shows nothing
};

struct BoneKeyFrame {
    int frame = 0;
    std::optional<float> x, y, rotation, scaleX, scaleY;
    std::optional<int> opacity;
    std::optional<Color3B> color;
    std::optional<int> display;            // index into the bone's displays; -1 hides
    std::optional<std::string> frameName;  // a sprite frame shown instead of the displays
    std::optional<int> z;
    ArmatureEasing easing = ArmatureEasing::Linear;
};

struct MovementData {
    std::string name;
    int duration = 0;  // frames
    bool loop = false;
    int durationTo = 0;  // frames of blending from the previous pose
    // Key frames per bone name, sorted by frame.
    std::map<std::string, std::vector<BoneKeyFrame>> bones;
};

struct ArmatureData {
    std::string name;
    float frameRate = 60;
    std::vector<BoneData> bones;  // parents before their children
    std::vector<MovementData> movements;

    const BoneData* findBone(const std::string& bone) const;
    const MovementData* findMovement(const std::string& movement) const;
};

// A whole export: its armatures and the sprite sheets it asks for.
struct ArmatureFileData {
    std::vector<std::string> spriteSheets;
    std::vector<std::shared_ptr<const ArmatureData>> armatures;
};

}  // namespace engine
