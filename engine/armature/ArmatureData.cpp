// Look-ups and easing curves of armature data.
#include "engine/armature/ArmatureData.h"

#include <utility>

#include "engine/actions/Tween.h"

namespace engine {

namespace {

// Turns easing names from an export into enum values, works out eased progress, and finds bones
// and movements by name. The table holds the exact, case-sensitive spelling of every
// ArmatureEasing value. A new easing needs an enum value, a row here and a case in
// applyArmatureEasing; without the row, the reader refuses files that name it.
const std::pair<const char*, ArmatureEasing> kEasingNames[] = {
    {"linear", ArmatureEasing::Linear},
    {"hold", ArmatureEasing::Hold},
    {"sineIn", ArmatureEasing::SineIn},
    {"sineOut", ArmatureEasing::SineOut},
    {"sineInOut", ArmatureEasing::SineInOut},
    {"quadIn", ArmatureEasing::QuadIn},
    {"quadOut", ArmatureEasing::QuadOut},
    {"quadInOut", ArmatureEasing::QuadInOut},
    {"cubicIn", ArmatureEasing::CubicIn},
    {"cubicOut", ArmatureEasing::CubicOut},
    {"cubicInOut", ArmatureEasing::CubicInOut},
    {"expoIn", ArmatureEasing::ExpoIn},
    {"expoOut", ArmatureEasing::ExpoOut},
    {"expoInOut", ArmatureEasing::ExpoInOut},
    {"elasticIn", ArmatureEasing::ElasticIn},
    {"elasticOut", ArmatureEasing::ElasticOut},
    {"elasticInOut", ArmatureEasing::ElasticInOut},
    {"backIn", ArmatureEasing::BackIn},
    {"backOut", ArmatureEasing::BackOut},
    {"backInOut", ArmatureEasing::BackInOut},
    {"bounceIn", ArmatureEasing::BounceIn},
    {"bounceOut", ArmatureEasing::BounceOut},
    {"bounceInOut", ArmatureEasing::BounceInOut},
};

// Shared by the three elastic curves, so a change here reshapes all of them together.
constexpr float kElasticPeriod = 0.3f;

}  // namespace

// The export reader turns nullopt into a format error, so one misspelt easing makes the whole file
// fail to load.
std::optional<ArmatureEasing> armatureEasingFromName(const std::string& name) {
    for (const auto& [text, easing] : kEasingNames)
        if (name == text) return easing;
    return std::nullopt;
}

// t is passed on without clamping, so keeping it in [0, 1] is the caller's part. The back and
// elastic curves overshoot by nature: a value eased with them may pass its target before settling.
float applyArmatureEasing(ArmatureEasing easing, float t) {
    using namespace tween;
    switch (easing) {
        case ArmatureEasing::Linear:
            return t;
        case ArmatureEasing::Hold:
            // Nothing moves until the next key is reached: t = 0.99 still gives 0, and t = 1 gives
            // 1.
            return t >= 1 ? 1.0f : 0.0f;
        case ArmatureEasing::SineIn:
            return sineEaseIn(t);
        case ArmatureEasing::SineOut:
            return sineEaseOut(t);
        case ArmatureEasing::SineInOut:
            return sineEaseInOut(t);
        case ArmatureEasing::QuadIn:
            return easeIn(t, 2);
        case ArmatureEasing::QuadOut:
            return easeOut(t, 2);
        case ArmatureEasing::QuadInOut:
            return easeInOut(t, 2);
        case ArmatureEasing::CubicIn:
            return easeIn(t, 3);
        case ArmatureEasing::CubicOut:
            return easeOut(t, 3);
        case ArmatureEasing::CubicInOut:
            return easeInOut(t, 3);
        case ArmatureEasing::ExpoIn:
            return expoEaseIn(t);
        case ArmatureEasing::ExpoOut:
            return expoEaseOut(t);
        case ArmatureEasing::ExpoInOut:
            return expoEaseInOut(t);
        case ArmatureEasing::ElasticIn:
            return elasticEaseIn(t, kElasticPeriod);
        case ArmatureEasing::ElasticOut:
            return elasticEaseOut(t, kElasticPeriod);
        case ArmatureEasing::ElasticInOut:
            return elasticEaseInOut(t, kElasticPeriod);
        case ArmatureEasing::BackIn:
            return backEaseIn(t);
        case ArmatureEasing::BackOut:
            return backEaseOut(t);
        case ArmatureEasing::BackInOut:
            return backEaseInOut(t);
        case ArmatureEasing::BounceIn:
            return bounceEaseIn(t);
        case ArmatureEasing::BounceOut:
            return bounceEaseOut(t);
        case ArmatureEasing::BounceInOut:
            return bounceEaseInOut(t);
    }
    // Reached only by a value outside the enum's names, which an int cast to ArmatureEasing can
    // hold; it then runs as linear.
    return t;
}

// The pointer leads into the bones vector, so it lasts only as long as this ArmatureData lives and
// its vector is left alone.
const BoneData* ArmatureData::findBone(const std::string& bone) const {
    for (const auto& b : bones)
        if (b.name == bone) return &b;
    return nullptr;
}

// A linear search by exact name. ArmatureAnimation stores movements as plain pointers of this
// kind, so the data must outlive whatever plays it.
const MovementData* ArmatureData::findMovement(const std::string& movement) const {
    for (const auto& m : movements)
        if (m.name == movement) return &m;
    return nullptr;
}

}  // namespace engine
