// Movement playback: time, key-frame interpolation, blending and movement events.
#include "engine/armature/ArmatureAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/armature/Armature.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

// Float frame steps (1/60 s times 60) land a hair beside whole frames.
constexpr double kFrameEpsilon = 1e-4;

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

std::uint8_t lerpChannel(std::uint8_t a, std::uint8_t b, float t) {
    float v = lerp(static_cast<float>(a), static_cast<float>(b), t);
    // Easing can overshoot, so the value may leave the channel's range. From 250 to 100 at t =
    // -0.1 it is 265, which the cast alone would wrap to 9.
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

// Starts from the setup pose, so a field the key leaves out takes the setup value and not the
// value of the key before it.
BonePose keyPose(const BoneData& bone, const BoneKeyFrame& k) {
    BonePose p = bone.pose;
    if (k.x) p.x = *k.x;
    if (k.y) p.y = *k.y;
    if (k.rotation) p.rotation = *k.rotation;
    if (k.scaleX) p.scaleX = *k.scaleX;
    if (k.scaleY) p.scaleY = *k.scaleY;
    if (k.opacity) p.opacity = static_cast<std::uint8_t>(std::clamp(*k.opacity, 0, 255));
    if (k.color) p.color = *k.color;
    return p;
}

BonePose blend(const BonePose& a, const BonePose& b, float t) {
    BonePose p;
    p.x = lerp(a.x, b.x, t);
    p.y = lerp(a.y, b.y, t);
    // Angles are blended as plain numbers, not by the shorter way: 350 to 10 passes through 180.
    p.rotation = lerp(a.rotation, b.rotation, t);
    p.scaleX = lerp(a.scaleX, b.scaleX, t);
    p.scaleY = lerp(a.scaleY, b.scaleY, t);
    p.opacity = lerpChannel(a.opacity, b.opacity, t);
    p.color = {lerpChannel(a.color.r, b.color.r, t), lerpChannel(a.color.g, b.color.g, t),
               lerpChannel(a.color.b, b.color.b, t)};
    return p;
}

}  // namespace

ArmatureAnimation::ArmatureAnimation(Armature* armature)
    : m_armature(armature), m_frameRate(armature->getArmatureData().frameRate) {}

int ArmatureAnimation::getMovementCount() const {
    return static_cast<int>(m_armature->getArmatureData().movements.size());
}

int ArmatureAnimation::getCurrentFrameIndex() const {
    if (!m_movement || m_blendTime < m_blendFrames) return 0;
    // The epsilon lets a time of 11.99999 count as frame 12.
    return static_cast<int>(std::floor(m_time + kFrameEpsilon));
}

void ArmatureAnimation::play(const std::string& movementName, int durationTo, int durationTween,
                             int loop, int tweenEasing) {
    const MovementData* movement = m_armature->getArmatureData().findMovement(movementName);
    if (!movement) {
        log("Armature: \"%s\" has no movement \"%s\"", m_armature->getArmatureName().c_str(),
            movementName.c_str());
        // An unknown name leaves the current movement playing untouched.
        return;
    }
    start(movement, durationTo, durationTween, loop, tweenEasing);
}

void ArmatureAnimation::playByIndex(int index, int durationTo, int durationTween, int loop,
                                    int tweenEasing) {
    const auto& movements = m_armature->getArmatureData().movements;
    if (index < 0 || index >= static_cast<int>(movements.size())) {
        log("Armature: \"%s\" has no movement %d", m_armature->getArmatureName().c_str(), index);
        return;
    }
    start(&movements[static_cast<std::size_t>(index)], durationTo, durationTween, loop,
          tweenEasing);
}

void ArmatureAnimation::start(const MovementData* movement, int durationTo, int durationTween,
                              int loop, int tweenEasing) {
    // The pose to blend from is the one of the movement being left, so it is held first.
    const int blendFrames = durationTo < 0 ? movement->durationTo : durationTo;
    if (blendFrames > 0) {
        holdPoseToBlendFrom();
    } else {
        // Without a blend, a pose held for an earlier one is dropped.
        m_blendFrom.clear();
        m_blendFromPending = false;
    }

    m_movement = movement;
    m_movementName = movement->name;
    m_length = durationTween > 0 ? durationTween : movement->duration;
    // Key frames are multiplied by this to stretch the movement. 20 frames played over 40 give 2,
    // so the key at frame 5 is reached at time 10. A movement of no duration keeps 1 and avoids
    // the division.
    m_keyScale = movement->duration > 0 ? m_length / movement->duration : 1.0;
    // A negative loop keeps the movement's own setting, 0 plays once and a positive value repeats.
    m_loop = loop < 0 ? movement->loop : loop > 0;
    bool validEasing =
        tweenEasing >= 0 && tweenEasing <= static_cast<int>(ArmatureEasing::BounceInOut);
    // A value outside the easing range becomes TWEEN_EASING_MAX, which poseAt takes to mean each
    // key's own easing.
    m_easingOverride = validEasing ? tweenEasing : TWEEN_EASING_MAX;
    m_time = 0;
    m_playing = true;
    m_paused = false;
    m_complete = false;

    m_blendFrames = blendFrames;
    m_blendTime = 0;
    // Queued, not sent, so the listener is not called from inside play. The next update delivers
    // it, even when the animation is paused by then.
    m_events.push_back({START, m_movementName});
    m_poseStale = true;
}

void ArmatureAnimation::gotoAndPause(int frameIndex) {
    gotoAndPlay(frameIndex);
    // Must follow gotoAndPlay, which clears the pause.
    if (m_movement) m_paused = true;
}

void ArmatureAnimation::gotoAndPlay(int frameIndex) {
    if (!m_movement) {
        log("Armature: \"%s\" has no movement to go to frame %d in",
            m_armature->getArmatureName().c_str(), frameIndex);
        return;
    }
    m_time = std::clamp(static_cast<double>(frameIndex), 0.0, m_length);
    // Equal values end any blend at once, so the frame asked for shows unmixed.
    m_blendFrames = m_blendTime = 0;
    m_playing = true;
    m_paused = false;
    m_complete = false;
    m_poseStale = true;
}

void ArmatureAnimation::pause() {
    m_paused = true;
}

void ArmatureAnimation::resume() {
    m_paused = false;
}

// Queues no COMPLETE event and leaves the time and pose where they are. resume does not restart
// playback afterwards, since it clears only the pause.
void ArmatureAnimation::stop() {
    m_playing = false;
    m_paused = false;
    m_complete = true;
}

void ArmatureAnimation::update(float dt) {
    if (m_movement && m_playing && !m_paused) {
        double frames = static_cast<double>(dt) * m_frameRate * m_speed;
        // A negative speed holds the movement still; playback does not run backwards.
        if (frames < 0) frames = 0;
        if (m_blendTime < m_blendFrames) {
            m_blendTime += frames;
            frames = 0;
            if (m_blendTime + kFrameEpsilon >= m_blendFrames) {
                // Time left over from the blend goes to the movement. With a 5-frame blend at 4.5,
                // a step of 2 reaches 6.5 and carries 1.5 frames on. The max covers a blend that
                // ends a hair early through the epsilon.
                frames = std::max(0.0, m_blendTime - m_blendFrames);
                m_blendTime = m_blendFrames;
            }
        }
        if (m_blendTime >= m_blendFrames) {
            m_time += frames;
            if (m_time + kFrameEpsilon >= m_length) {
                if (m_loop) {
                    // A loop of no length reports once per update. Subtracting its length would
                    // never bring the time down, so the loop below must not run for it.
                    if (m_length <= 0) {
                        m_time = 0;
                        m_events.push_back({LOOP_COMPLETE, m_movementName});
                    }
                    // One long step may cover several rounds: length 10 and time 34 give three
                    // events and leave time 4. The max keeps a round that ended a hair early from
                    // leaving a negative time.
                    while (m_length > 0 && m_time + kFrameEpsilon >= m_length) {
                        m_time = std::max(0.0, m_time - m_length);
                        m_events.push_back({LOOP_COMPLETE, m_movementName});
                    }
                } else {
                    // Set to the exact end, so an overshooting step still reports the final frame.
                    // Clearing m_playing keeps COMPLETE from being queued again.
                    m_time = m_length;
                    m_playing = false;
                    m_complete = true;
                    m_events.push_back({COMPLETE, m_movementName});
                }
            }
        }
        // The bones are not posed here. refreshPose does that when a pose is needed, so several
        // updates between draws cost one posing.
        m_poseStale = true;
    }
    if (!m_events.empty()) deliverEvents();
}

void ArmatureAnimation::deliverEvents() {
    std::vector<Event> events;
    // Events queued by the listener, for example by calling play, land in the emptied m_events and
    // wait for the next update, so the loop below is not disturbed. Without a listener the batch
    // is discarded.
    events.swap(m_events);
    if (!m_listener) return;
    // The listener may remove the armature, and this with it, or replace itself: both are
    // held until the batch is out.
    RefPtr<Armature> keep(m_armature);
    Armature* armature = m_armature;
    MovementListener listener = m_listener;
    for (const Event& e : events) listener(armature, e.type, e.movement);
}

// Takes the movement's scale and easing from the Timeline, not from the members, so it can also
// pose a movement that has already been left. Keys must be in ascending frame order. Before the
// first key and after the last one, the nearest key holds.
BonePose ArmatureAnimation::poseAt(const Timeline& at, const BoneData& bone,
                                   const std::vector<BoneKeyFrame>* keys, double time) {
    if (!keys || keys->empty()) return bone.pose;
    const auto& k = *keys;
    double frameOf0 = k.front().frame * at.keyScale;
    if (time <= frameOf0 || k.size() == 1) return keyPose(bone, k.front());
    std::size_t i = 0;
    while (i + 1 < k.size() && k[i + 1].frame * at.keyScale <= time + kFrameEpsilon) ++i;
    if (i + 1 >= k.size()) return keyPose(bone, k[i]);
    double a = k[i].frame * at.keyScale, b = k[i + 1].frame * at.keyScale;
    // Keys at 10 and 20 with time 15 give 0.5. Because of the epsilon in the search, time may lie
    // just before key i, and the clamp below removes the slightly negative result.
    float t = b > a ? static_cast<float>((time - a) / (b - a)) : 1.0f;
    // The easing of a stretch belongs to the key at its start.
    ArmatureEasing easing = at.easingOverride == TWEEN_EASING_MAX
                                ? k[i].easing
                                : static_cast<ArmatureEasing>(at.easingOverride);
    return blend(keyPose(bone, k[i]), keyPose(bone, k[i + 1]),
                 applyArmatureEasing(easing, std::clamp(t, 0.0f, 1.0f)));
}

void ArmatureAnimation::applyDiscrete(std::size_t boneIndex, const std::vector<BoneKeyFrame>* keys,
                                      double time) {
    Bone* bone = m_armature->getBones()[boneIndex].get();
    const BoneData& data = bone->getBoneData();
    // The latest key at or before the time that says what to show (before the first key,
    // that key), else the setup display.
    const BoneKeyFrame* display = nullptr;
    const BoneKeyFrame* z = nullptr;
    if (keys && !keys->empty()) {
        // Display and z are tracked separately, so a key that sets only z leaves an earlier
        // display in force.
        for (const auto& k : *keys) {
            if (k.frame * m_keyScale > time + kFrameEpsilon) break;
            if (k.display || k.frameName) display = &k;
            if (k.z) z = &k;
        }
        const BoneKeyFrame& first = keys->front();
        if (first.frame * m_keyScale > time + kFrameEpsilon) {
            if (first.display || first.frameName) display = &first;
            if (first.z) z = &first;
        }
    }
    // A frame name wins over an index. Dereferencing the index below is valid because a key is
    // chosen only when it has one of the two.
    if (display && display->frameName)
        bone->changeDisplayByFrameName(*display->frameName);
    else
        bone->changeDisplayByIndex(display ? *display->display : data.display);
    bone->setZOrder(z ? *z->z : data.z);
}

const std::vector<BoneKeyFrame>* ArmatureAnimation::keysOf(const MovementData& movement,
                                                           const BoneData& bone) {
    auto it = movement.bones.find(bone.name);
    return it == movement.bones.end() ? nullptr : &it->second;
}

bool ArmatureAnimation::isBlending() const {
    if (m_blendTime >= m_blendFrames) return false;
    // applyPose indexes the held poses by bone, so they count only when there is one for each
    // bone, or when they are still to be worked out.
    return m_blendFromPending || m_blendFrom.size() == m_armature->getBones().size();
}

void ArmatureAnimation::holdPoseToBlendFrom() {
    const auto& bones = m_armature->getBones();
    // A pose in the middle of a blend mixes two movements and cannot be worked out again from one
    // timeline, so that case goes on to copy the bones.
    if (m_poseStale && !isBlending()) {
        // The bones lag behind, and where the movement stands says what they would hold.
        m_blendSource = timeline();
        m_blendFromPending = true;
        return;
    }
    // Collected apart from m_blendFrom because reading a bone can bring its pose up to date first,
    // and that may still need the old held poses.
    std::vector<BonePose> held;
    held.reserve(bones.size());
    for (const auto& bone : bones) held.push_back(bone->getPose());
    m_blendFrom.swap(held);
    m_blendFromPending = false;
}

void ArmatureAnimation::workOutBlendFrom() {
    if (!m_blendFromPending) return;
    m_blendFromPending = false;
    m_blendFrom.clear();
    for (const auto& bone : m_armature->getBones()) {
        const BoneData& data = bone->getBoneData();
        // Uses the captured timeline, since the members already describe the new movement by now.
        m_blendFrom.push_back(
            poseAt(m_blendSource, data, keysOf(*m_blendSource.movement, data), m_blendSource.time));
    }
}

void ArmatureAnimation::refreshPose() {
    if (m_poseStale) applyPose();
}

void ArmatureAnimation::applyPose() {
    // Cleared first: the bones' setters below ask for a refresh themselves.
    m_poseStale = false;
    if (!m_movement) return;
    const bool blending = isBlending();
    if (blending) workOutBlendFrom();
    const auto& bones = m_armature->getBones();
    const Timeline now = timeline();
    // While blending, the new movement's first frame is blended into from the held pose.
    const double time = blending ? 0.0 : m_time;
    // Two frames into a five-frame blend give 0.4, so 60% of the held pose remains. This mix is
    // linear, whatever easing the keys use.
    const auto blended = static_cast<float>(blending ? m_blendTime / m_blendFrames : 1.0);
    for (std::size_t i = 0; i < bones.size(); ++i) {
        const BoneData& data = bones[i]->getBoneData();
        const std::vector<BoneKeyFrame>* keys = keysOf(*m_movement, data);
        const BonePose pose = poseAt(now, data, keys, time);
        bones[i]->setPose(blending ? blend(m_blendFrom[i], pose, blended) : pose);
        // Display and z order are not blended: they switch to the new movement's first frame as
        // soon as the blend starts.
        applyDiscrete(i, keys, time);
    }
}

}  // namespace engine
