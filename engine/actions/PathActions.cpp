/*
 * Moves a node along a curve by computing a position from the progress t that each update
 * receives. The Bezier kinds evaluate a single cubic, while the spline kinds pick a segment of
 * their point array in pointAt and hand four neighbouring points to cardinalSplineAt. The absolute
 * kinds write the curve point straight to the node. The relative kinds add it to m_start, which
 * startWithTarget must have recorded before the first update. Catmull-Rom kinds reuse the cardinal
 * code and supply a fixed tension.
 */
#include "engine/actions/PathActions.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

// The points of a relative path played backwards, relative to its far end.
RefPtr<PointArray> reversedRelative(const PointArray& points) {
    // With points (0,0), (10,0), (10,5) the end is (10,5) and the result is (0,0), (0,-5),
    // (-10,-5). The first offset is zero, so the way back begins where the node stands after the
    // forward run.
    const auto& p = points.getControlPoints();
    std::vector<Vec2> r;
    r.reserve(p.size());
    const Vec2 end = p.empty() ? Vec2() : p.back();
    for (auto it = p.rbegin(); it != p.rend(); ++it) r.push_back(*it - end);
    return PointArray::create(std::move(r));
}

}  // namespace

Vec2 bezierAt(Vec2 a, Vec2 b, Vec2 c, Vec2 d, float t) {
    const float u = 1 - t;
    // The weights add up to 1 for every t, so the result is a weighted mix of the four points. At
    // t = 0.5 they are 0.125, 0.375, 0.375 and 0.125.
    const float wa = u * u * u, wb = 3 * t * u * u, wc = 3 * t * t * u, wd = t * t * t;
    return {wa * a.x + wb * b.x + wc * c.x + wd * d.x, wa * a.y + wb * b.y + wc * c.y + wd * d.y};
}

Vec2 cardinalSplineAt(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float tension, float t) {
    // Hermite form: tangents at p1 and p2 are the neighbours' chords scaled by the tension.
    const float s = (1 - tension) / 2;
    // A tension of 1 makes both tangents zero, which turns the segment into a straight line from
    // p1 to p2.
    const Vec2 m1 = (p2 - p0) * s, m2 = (p3 - p1) * s;
    const float t2 = t * t, t3 = t2 * t;
    // At t = 0 h00 alone is 1 and at t = 1 h01 alone is 1, the other three being 0. Neighbouring
    // segments therefore meet exactly at their shared point.
    const float h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t;
    const float h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
    return {h00 * p1.x + h10 * m1.x + h01 * p2.x + h11 * m2.x,
            h00 * p1.y + h10 * m1.y + h01 * p2.y + h11 * m2.y};
}

// --- BezierBy / BezierTo ---------------------------------------------------------------

RefPtr<BezierBy> BezierBy::create(float duration, const BezierConfig& config) {
    return makeRef<BezierBy>(duration, config);
}
bool BezierBy::init(float duration, const BezierConfig& config) {
    m_config = config;
    return initWithDuration(duration);
}
void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = m_previous = target->getPosition();
}
void BezierBy::update(float t) {
    if (!m_target) return;
    // Whatever moved the node since the last update is added to the origin, so the curve shifts
    // along instead of undoing it. If this action last wrote (110,0) and the node now stands at
    // (110,5), m_start moves by (0,5).
    m_start += m_target->getPosition() - m_previous;
    Vec2 p = m_start +
             bezierAt({}, m_config.controlPoint1, m_config.controlPoint2, m_config.endPosition, t);
    m_target->setPosition(p);
    // Must hold the value just written, otherwise the next update would count this action's own
    // movement as someone else's.
    m_previous = p;
}
RefPtr<Action> BezierBy::clone() const {
    return create(m_duration, m_config);
}
RefPtr<Action> BezierBy::reverse() const {
    // The control points swap places and all offsets are measured from the old end. Controls
    // (10,0) and (20,10) with end (30,0) become (-10,10) and (-20,0) with end (-30,0).
    const Vec2 end = m_config.endPosition;
    return create(m_duration, {m_config.controlPoint2 - end, m_config.controlPoint1 - end, -end});
}

RefPtr<BezierTo> BezierTo::create(float duration, const BezierConfig& config) {
    return makeRef<BezierTo>(duration, config);
}
bool BezierTo::init(float duration, const BezierConfig& config) {
    m_config = config;
    return initWithDuration(duration);
}
void BezierTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The curve's first point is fixed here once. Later moves by others are overwritten by the
    // next update, unlike in BezierBy.
    m_start = target->getPosition();
}
void BezierTo::update(float t) {
    if (!m_target) return;
    m_target->setPosition(
        bezierAt(m_start, m_config.controlPoint1, m_config.controlPoint2, m_config.endPosition, t));
}
RefPtr<Action> BezierTo::clone() const {
    return create(m_duration, m_config);
}

// --- CardinalSplineTo / CardinalSplineBy ------------------------------------------------

RefPtr<CardinalSplineTo> CardinalSplineTo::create(float duration, PointArray* points,
                                                  float tension) {
    return makeRef<CardinalSplineTo>(duration, points, tension);
}

bool CardinalSplineTo::init(float duration, PointArray* points, float tension) {
    if (!points || points->count() == 0) {
        log("CardinalSplineTo::create: the path has no points");
        return false;
    }
    // The caller's array stays in use, so points edited while the action runs change the path from
    // the next update on.
    m_points = points;
    m_tension = tension;
    return initWithDuration(duration);
}

Vec2 CardinalSplineTo::pointAt(float t) const {
    const auto n = static_cast<std::ptrdiff_t>(m_points->count());
    // init refuses an empty array, but the shared array can be emptied afterwards. A single point
    // has no segment, and the clamp below would get an upper bound of -1.
    if (n == 0) return {};
    if (n == 1) return m_points->getControlPointAtIndex(0);
    const std::ptrdiff_t segments = n - 1;
    std::ptrdiff_t seg;
    float local;
    if (t == 1.0f) {
        seg = segments - 1;
        local = 1.0f;
    } else {
        const float pos = t * static_cast<float>(segments);
        // Clamping the segment but not local lets an eased t run past the ends. With 3 segments, t
        // = 1.2 gives pos 3.6, hence segment 2 at local 1.6, which extends the last curve.
        seg = std::clamp<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(std::floor(pos)), 0,
                                         segments - 1);
        local = pos - static_cast<float>(seg);
    }
    const PointArray& p = *m_points;
    // At the first and last segment, seg - 1 and seg + 2 fall outside the list.
    // getControlPointAtIndex clamps them, so the end point serves as its own neighbour.
    return cardinalSplineAt(p.getControlPointAtIndex(seg - 1), p.getControlPointAtIndex(seg),
                            p.getControlPointAtIndex(seg + 1), p.getControlPointAtIndex(seg + 2),
                            m_tension, local);
}

void CardinalSplineTo::update(float t) {
    if (m_target) m_target->setPosition(pointAt(t));
}

RefPtr<Action> CardinalSplineTo::clone() const {
    // The points are copied, so editing the array of one action leaves the other's path alone.
    return create(m_duration, m_points->clone(), m_tension);
}

RefPtr<Action> CardinalSplineTo::reverse() const {
    return create(m_duration, m_points->reverse(), m_tension);
}

RefPtr<CardinalSplineBy> CardinalSplineBy::create(float duration, PointArray* points,
                                                  float tension) {
    return makeRef<CardinalSplineBy>(duration, points, tension);
}

void CardinalSplineBy::startWithTarget(Node* target) {
    CardinalSplineTo::startWithTarget(target);
    m_start = m_previous = target->getPosition();
}

void CardinalSplineBy::update(float t) {
    if (!m_target) return;
    // Same correction as in BezierBy::update: foreign movement goes into the origin before the new
    // position is computed.
    m_start += m_target->getPosition() - m_previous;
    Vec2 p = m_start + pointAt(t);
    m_target->setPosition(p);
    m_previous = p;
}

RefPtr<Action> CardinalSplineBy::clone() const {
    return create(m_duration, m_points->clone(), m_tension);
}

RefPtr<Action> CardinalSplineBy::reverse() const {
    // Reversing the order alone would not do here, because the offsets must count from the point
    // where the forward run ends.
    return create(m_duration, reversedRelative(*m_points), m_tension);
}

// --- CatmullRomTo / CatmullRomBy --------------------------------------------------------

RefPtr<CatmullRomTo> CatmullRomTo::create(float duration, PointArray* points) {
    return makeRef<CatmullRomTo>(duration, points);
}
RefPtr<Action> CatmullRomTo::clone() const {
    // Without this override the inherited clone would build a CardinalSplineTo instead of a
    // CatmullRomTo.
    return create(m_duration, m_points->clone());
}
RefPtr<Action> CatmullRomTo::reverse() const {
    return create(m_duration, m_points->reverse());
}

RefPtr<CatmullRomBy> CatmullRomBy::create(float duration, PointArray* points) {
    return makeRef<CatmullRomBy>(duration, points);
}
RefPtr<Action> CatmullRomBy::clone() const {
    return create(m_duration, m_points->clone());
}
RefPtr<Action> CatmullRomBy::reverse() const {
    return create(m_duration, reversedRelative(*m_points));
}

}  // namespace engine
