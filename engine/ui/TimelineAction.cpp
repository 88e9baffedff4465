// Timeline tracks as actions.
#include "engine/ui/TimelineAction.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {

// The keys either side of `frame` that give a property (null where there is none).
template <class Has>
void around(const std::vector<TimelineKey>& keys, float frame, Has has, const TimelineKey*& before,
            const TimelineKey*& after) {
    before = after = nullptr;
    for (const auto& k : keys) {
        if (!has(k)) continue;
        // The tolerance absorbs float rounding, so a key at frame 10 already counts as reached at
        // 9.99995. The keys must be sorted, since the search stops at the first later one; of
        // several keys on one frame, the last wins.
        if (k.frame <= frame + 1e-4f) {
            before = &k;
        } else {
            after = &k;
            break;
        }
    }
}

float progress(const TimelineKey* a, const TimelineKey* b, float frame) {
    float span = static_cast<float>(b->frame - a->frame);
    // With keys at 10 and 30, frame 15 gives 0.25 before easing. The clamp also covers a frame
    // that lies just below the first key because of the tolerance in around.
    float t = span > 0 ? std::clamp((frame - a->frame) / span, 0.0f, 1.0f) : 1.0f;
    return applyArmatureEasing(a->easing, t);
}

}  // namespace

RefPtr<TimelineAction> TimelineAction::create(const TimelineTrack& track, int lengthInFrames,
                                              float fps) {
    return makeRef<TimelineAction>(track, lengthInFrames, fps);
}

bool TimelineAction::init(const TimelineTrack& track, int lengthInFrames, float fps) {
    // Written as a negation so that NaN is refused along with zero and negative rates.
    if (!(fps > 0)) return false;
    // The track is copied, so the action does not depend on the caller's data staying alive.
    m_track = track;
    m_frames = std::max(0, lengthInFrames);
    m_fps = fps;
    // 90 frames at 60 per second last 1.5 seconds.
    return initWithDuration(m_frames / fps);
}

RefPtr<Action> TimelineAction::clone() const {
    return create(m_track, m_frames, m_fps);
}

// Turns the action's progress into a frame, so t = 0.5 of 90 frames is frame 45, and then handles
// each property separately. A key may give only some properties: with position keys at 0 and 30
// and a scale-only key at 15, the position still moves evenly through 15 under linear easing. A
// property that no key gives is left untouched on the node.
void TimelineAction::update(float t) {
    Node* node = m_target;
    if (!node) return;
    float frame = t * static_cast<float>(m_frames);
    const auto& keys = m_track.keys;
    const TimelineKey *a, *b;

    around(
        keys, frame, [](const TimelineKey& k) { return k.position.has_value(); }, a, b);
    if (a && b) {
        float e = progress(a, b, frame);
        node->setPosition(*a->position + (*b->position - *a->position) * e);
    } else if (a || b) {
        // With a key on one side only, its value is held without blending.
        node->setPosition(*(a ? a : b)->position);
    }

    around(
        keys, frame, [](const TimelineKey& k) { return k.scale.has_value(); }, a, b);
    if (a && b) {
        float e = progress(a, b, frame);
        Vec2 s = *a->scale + (*b->scale - *a->scale) * e;
        node->setScale(s.x, s.y);
    } else if (a || b) {
        Vec2 s = *(a ? a : b)->scale;
        node->setScale(s.x, s.y);
    }

    around(
        keys, frame, [](const TimelineKey& k) { return k.rotation.has_value(); }, a, b);
    if (a && b)
        node->setRotation(*a->rotation + (*b->rotation - *a->rotation) * progress(a, b, frame));
    else if (a || b)
        node->setRotation(*(a ? a : b)->rotation);

    around(
        keys, frame, [](const TimelineKey& k) { return k.opacity.has_value(); }, a, b);
    if (a && b) {
        float o = *a->opacity + (*b->opacity - *a->opacity) * progress(a, b, frame);
        // Clamped before the narrowing cast, which would otherwise wrap: 260 would become 4.
        node->setOpacity(static_cast<std::uint8_t>(std::clamp(std::lround(o), 0L, 255L)));
    } else if (a || b) {
        node->setOpacity(static_cast<std::uint8_t>(std::clamp(*(a ? a : b)->opacity, 0, 255)));
    }

    around(
        keys, frame, [](const TimelineKey& k) { return k.visible.has_value(); }, a, b);
    // Visibility changes at its keys only: before the first it is left as it is.
    if (a) node->setVisible(*a->visible);
}

}  // namespace engine::ui
