/*
 * Animates a node's position, scale, rotation and skew as functions of normalised time.
 * startWithTarget must run before update: it captures the node's current value, and update writes
 * a new value worked out from that capture and t, which easing may push outside 0..1. MoveBy and
 * JumpBy also take in movement made by others between updates, while the remaining transform
 * actions overwrite it. clone and reverse pass on only the configured values, so a copy of a
 * running action takes its start from its own target.
 */
#include "engine/actions/TransformActions.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

// Exact at both ends (std::lerp returns b at t == 1), and it extrapolates for the
// overshoot of elastic and back easing.
float mix(float a, float b, float t) {
    return std::lerp(a, b, t);
}
Vec2 mix(Vec2 a, Vec2 b, float t) {
    return {std::lerp(a.x, b.x, t), std::lerp(a.y, b.y, t)};
}

// Height above the straight line after normalised time t: one parabola per hop.
float hopHeight(float t, float height, int jumps) {
    // With 2 jumps, t = 0.25 gives phase 0.5 and the full height. At t = 0.5 and t = 1 the phase
    // is 0, so the node is back on the straight line between hops and at the end.
    float phase = std::fmod(t * static_cast<float>(jumps), 1.0f);
    // fmod keeps the sign of its first argument, so easing that dips below 0 gives a negative
    // phase and would sink the node below the line. With one jump, t = -0.1 becomes phase 0.9 and
    // a height factor of 0.36.
    if (phase < 0) phase += 1.0f;
    return height * 4 * phase * (1 - phase);
}

// A count of 0 would hold the phase in hopHeight at 0 and flatten the path. The callers store the
// corrected count, so their clones pass 1 or more and log nothing.
int atLeastOneJump(int jumps, const char* who) {
    if (jumps >= 1) return jumps;
    log("%s: %d jumps, one used", who, jumps);
    return 1;
}

}  // namespace

RefPtr<DelayTime> DelayTime::create(float duration) {
    return makeRef<DelayTime>(duration);
}
RefPtr<Action> DelayTime::clone() const {
    return create(m_duration);
}

// --- MoveBy / MoveTo -------------------------------------------------------------------

RefPtr<MoveBy> MoveBy::create(float duration, Vec2 delta) {
    return makeRef<MoveBy>(duration, delta);
}
bool MoveBy::init(float duration, Vec2 delta) {
    m_delta = delta;
    return initWithDuration(duration);
}
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Both start equal, so the first update sees outside movement only if something moved the node
    // after this point.
    m_start = m_previous = target->getPosition();
}
// Takes start x = 0 and delta x = 100. At t = 0.5 it writes 50; if something else then puts the
// node at 60, the update at t = 0.6 shifts m_start to 10 and writes 70. Two of these on one node
// see each other's writes in the same way, which is how they add up.
void MoveBy::update(float t) {
    if (!m_target) return;
    // Whatever else moved the node since the last frame shifts this path along.
    m_start += m_target->getPosition() - m_previous;
    Vec2 p = m_start + m_delta * t;
    m_target->setPosition(p);
    // Records this action's own write, so that the next update does not count it as outside
    // movement.
    m_previous = p;
}
RefPtr<Action> MoveBy::clone() const {
    return create(m_duration, m_delta);
}
// The negated delta applies from wherever the node stands when the reverse starts, not from this
// action's end point.
RefPtr<Action> MoveBy::reverse() const {
    return create(m_duration, -m_delta);
}

RefPtr<MoveTo> MoveTo::create(float duration, Vec2 position) {
    return makeRef<MoveTo>(duration, position);
}
bool MoveTo::init(float duration, Vec2 position) {
    m_end = position;
    return initWithDuration(duration);
}
void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}
// The path runs between two fixed points, so a position set by anything else lasts only until the
// next update.
void MoveTo::update(float t) {
    if (m_target) m_target->setPosition(mix(m_start, m_end, t));
}
RefPtr<Action> MoveTo::clone() const {
    return create(m_duration, m_end);
}

// --- ScaleTo / ScaleBy -----------------------------------------------------------------

RefPtr<ScaleTo> ScaleTo::create(float duration, float scale) {
    return makeRef<ScaleTo>(duration, scale, scale);
}
RefPtr<ScaleTo> ScaleTo::create(float duration, float scaleX, float scaleY) {
    return makeRef<ScaleTo>(duration, scaleX, scaleY);
}
bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    m_endX = scaleX;
    m_endY = scaleY;
    return initWithDuration(duration);
}
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
}
void ScaleTo::update(float t) {
    if (!m_target) return;
    m_target->setScaleX(mix(m_startX, m_endX, t));
    m_target->setScaleY(mix(m_startY, m_endY, t));
}
RefPtr<Action> ScaleTo::clone() const {
    return create(m_duration, m_endX, m_endY);
}

RefPtr<ScaleBy> ScaleBy::create(float duration, float factor) {
    return makeRef<ScaleBy>(duration, factor, factor);
}
RefPtr<ScaleBy> ScaleBy::create(float duration, float factorX, float factorY) {
    return makeRef<ScaleBy>(duration, factorX, factorY);
}
bool ScaleBy::init(float duration, float factorX, float factorY) {
    m_byX = factorX;
    m_byY = factorY;
    return initWithDuration(duration);
}
void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
}
void ScaleBy::update(float t) {
    if (!m_target) return;
    // The scale is worked out from the captured start, not from the current scale, so updates do
    // not compound. A start of 2 with factor 3 gives 4 at t = 0.5 and 6 at t = 1.
    m_target->setScaleX(mix(m_startX, m_startX * m_byX, t));
    m_target->setScaleY(mix(m_startY, m_startY * m_byY, t));
}
RefPtr<Action> ScaleBy::clone() const {
    return create(m_duration, m_byX, m_byY);
}
// A factor of 4 reverses to 0.25, which brings the scale reached back to the start, up to
// rounding. A zero on one axis refuses the reverse for both, so callers must check for null.
RefPtr<Action> ScaleBy::reverse() const {
    if (m_byX == 0 || m_byY == 0) return nullptr;
    return create(m_duration, 1 / m_byX, 1 / m_byY);
}

// --- RotateTo / RotateBy ---------------------------------------------------------------

RefPtr<RotateTo> RotateTo::create(float duration, float degrees) {
    return makeRef<RotateTo>(duration, degrees);
}
bool RotateTo::init(float duration, float degrees) {
    m_angle = degrees;
    return initWithDuration(duration);
}
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getRotation();
    // Ends on the very angle asked for when that is the short way; otherwise on the
    // equivalent angle a turn away.
    float diff = m_angle - m_start;
    // remainder brings the difference into -180..180. From 350 to 10 the difference is -340, which
    // becomes 20, so the turn ends on 370 and the rotation is left there, not wrapped. An exact
    // half turn keeps the sign of the difference.
    m_end = std::fabs(diff) <= 180 ? m_angle : m_start + std::remainder(diff, 360.0f);
}
void RotateTo::update(float t) {
    if (m_target) m_target->setRotation(mix(m_start, m_end, t));
}
// Passes the angle asked for, not m_end, because the shorter way depends on where the clone's own
// target stands.
RefPtr<Action> RotateTo::clone() const {
    return create(m_duration, m_angle);
}

RefPtr<RotateBy> RotateBy::create(float duration, float degrees) {
    return makeRef<RotateBy>(duration, degrees);
}
bool RotateBy::init(float duration, float degrees) {
    m_angle = degrees;
    return initWithDuration(duration);
}
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getRotation();
}
// The turn is not shortened as in RotateTo: 720 degrees makes two full turns and leaves the
// rotation 720 above the start.
void RotateBy::update(float t) {
    if (m_target) m_target->setRotation(mix(m_start, m_start + m_angle, t));
}
RefPtr<Action> RotateBy::clone() const {
    return create(m_duration, m_angle);
}
RefPtr<Action> RotateBy::reverse() const {
    return create(m_duration, -m_angle);
}

// --- SkewTo / SkewBy -------------------------------------------------------------------

RefPtr<SkewTo> SkewTo::create(float duration, float skewX, float skewY) {
    return makeRef<SkewTo>(duration, skewX, skewY);
}
bool SkewTo::init(float duration, float skewX, float skewY) {
    m_endX = skewX;
    m_endY = skewY;
    return initWithDuration(duration);
}
void SkewTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startX = target->getSkewX();
    m_startY = target->getSkewY();
}
void SkewTo::update(float t) {
    if (!m_target) return;
    m_target->setSkewX(mix(m_startX, m_endX, t));
    m_target->setSkewY(mix(m_startY, m_endY, t));
}
RefPtr<Action> SkewTo::clone() const {
    return create(m_duration, m_endX, m_endY);
}

RefPtr<SkewBy> SkewBy::create(float duration, float deltaX, float deltaY) {
    return makeRef<SkewBy>(duration, deltaX, deltaY);
}
bool SkewBy::init(float duration, float deltaX, float deltaY) {
    m_deltaX = deltaX;
    m_deltaY = deltaY;
    return initWithDuration(duration);
}
void SkewBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startX = target->getSkewX();
    m_startY = target->getSkewY();
}
// Skew deltas are added, not multiplied, so a delta of 0 leaves that axis at its captured start,
// and negating both deltas is enough for reverse.
void SkewBy::update(float t) {
    if (!m_target) return;
    m_target->setSkewX(mix(m_startX, m_startX + m_deltaX, t));
    m_target->setSkewY(mix(m_startY, m_startY + m_deltaY, t));
}
RefPtr<Action> SkewBy::clone() const {
    return create(m_duration, m_deltaX, m_deltaY);
}
RefPtr<Action> SkewBy::reverse() const {
    return create(m_duration, -m_deltaX, -m_deltaY);
}

// --- JumpBy / JumpTo -------------------------------------------------------------------

RefPtr<JumpBy> JumpBy::create(float duration, Vec2 delta, float height, int jumps) {
    return makeRef<JumpBy>(duration, delta, height, jumps);
}
bool JumpBy::init(float duration, Vec2 delta, float height, int jumps) {
    m_delta = delta;
    m_height = height;
    m_jumps = atLeastOneJump(jumps, "JumpBy::create");
    return initWithDuration(duration);
}
void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = m_previous = target->getPosition();
}
void JumpBy::update(float t) {
    if (!m_target) return;
    m_start += m_target->getPosition() - m_previous;
    Vec2 p = m_start + m_delta * t;
    // The hop is added to y alone, whatever the direction of travel, so a jump straight up or down
    // also hops along its own line.
    p.y += hopHeight(t, m_height, m_jumps);
    m_target->setPosition(p);
    // Includes the hop height; otherwise the arc itself would look like outside movement next time
    // and pile up in m_start.
    m_previous = p;
}
RefPtr<Action> JumpBy::clone() const {
    return create(m_duration, m_delta, m_height, m_jumps);
}
// Only the displacement is turned round. The height keeps its sign, so the way back arcs to the
// same side as the way out.
RefPtr<Action> JumpBy::reverse() const {
    return create(m_duration, -m_delta, m_height, m_jumps);
}

RefPtr<JumpTo> JumpTo::create(float duration, Vec2 position, float height, int jumps) {
    return makeRef<JumpTo>(duration, position, height, jumps);
}
bool JumpTo::init(float duration, Vec2 position, float height, int jumps) {
    m_end = position;
    m_height = height;
    m_jumps = atLeastOneJump(jumps, "JumpTo::create");
    return initWithDuration(duration);
}
void JumpTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}
void JumpTo::update(float t) {
    if (!m_target) return;
    Vec2 p = mix(m_start, m_end, t);
    // The hop is 0 at t = 1, so the node lands on m_end itself.
    p.y += hopHeight(t, m_height, m_jumps);
    m_target->setPosition(p);
}
RefPtr<Action> JumpTo::clone() const {
    return create(m_duration, m_end, m_height, m_jumps);
}

}  // namespace engine
