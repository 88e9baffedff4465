#pragma once
// Curved paths: cubic Bezier curves with two control points and cardinal splines through a
// point array (Catmull-Rom is the spline of tension 0.5). Each spline segment between two
// neighbouring points takes an equal share of the duration. "To" kinds use absolute
// points and end exactly on the last one; "By" kinds use points relative to where the node
// stood at the start and stack with other moves.
#include "engine/actions/Action.h"
#include "engine/actions/PointArray.h"
#include "engine/base/Types.h"

namespace engine {

struct BezierConfig {
    Vec2 controlPoint1;
    Vec2 controlPoint2;
    Vec2 endPosition;
};

// The point of the cubic Bezier curve a-b-c-d at t (a at 0, d at 1, exactly).
Vec2 bezierAt(Vec2 a, Vec2 b, Vec2 c, Vec2 d, float t);
// The point of the cardinal spline segment p1-p2 (p0 and p3 shape the tangents) at t.
Vec2 cardinalSplineAt(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float tension, float t);

class BezierBy : public ActionInterval {
public:
    static RefPtr<BezierBy> create(float duration, const BezierConfig& config);
    bool init(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;

private:
    BezierConfig m_config;
    Vec2 m_start, m_previous;
};

class BezierTo : public ActionInterval {
public:
    static RefPtr<BezierTo> create(float duration, const BezierConfig& config);
    bool init(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;

private:
    BezierConfig m_config;
    Vec2 m_start;
};

// Runs through the points (absolute positions). The array is shared, not copied; create
// fails on a null or empty array.
class CardinalSplineTo : public ActionInterval {
public:
    static RefPtr<CardinalSplineTo> create(float duration, PointArray* points, float tension);
    bool init(float duration, PointArray* points, float tension);
    void update(float t) override;
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
    PointArray* getPoints() const { return m_points.get(); }
    float getTension() const { return m_tension; }

protected:
    // The spline's point at t in the points' own coordinates.
    Vec2 pointAt(float t) const;

    RefPtr<PointArray> m_points;
    float m_tension = 0;
};

// Runs through the points taken relative to the node's position at the start.
class CardinalSplineBy : public CardinalSplineTo {
public:
    static RefPtr<CardinalSplineBy> create(float duration, PointArray* points, float tension);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;

private:
    Vec2 m_start, m_previous;
};

class CatmullRomTo : public CardinalSplineTo {
public:
    static constexpr float kTension = 0.5f;
    static RefPtr<CatmullRomTo> create(float duration, PointArray* points);
    bool init(float duration, PointArray* points) {
        return CardinalSplineTo::init(duration, points, kTension);
    }
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
};

class CatmullRomBy : public CardinalSplineBy {
public:
    static RefPtr<CatmullRomBy> create(float duration, PointArray* points);
    bool init(float duration, PointArray* points) {
        return CardinalSplineBy::init(duration, points, CatmullRomTo::kTension);
    }
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
};

}  // namespace engine
