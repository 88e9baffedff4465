#pragma once
// A shared, ordered list of points: the control points of spline paths, and a plain list
// of cells or positions for game code that wants a counted container.
#include <cstddef>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {

class PointArray : public Ref {
public:
    static RefPtr<PointArray> create(std::size_t capacity = 0);
    static RefPtr<PointArray> create(std::vector<Vec2> points);
    bool init(std::size_t capacity);
    bool init(std::vector<Vec2> points);

    void addControlPoint(Vec2 p) { m_points.push_back(p); }
    // Out-of-range indices are logged and ignored (insert clamps to the end).
    void insertControlPoint(Vec2 p, std::size_t index);
    void replaceControlPoint(Vec2 p, std::size_t index);
    void removeControlPointAtIndex(std::size_t index);
    // The point at the index, clamped into the list; (0, 0) for an empty list.
    Vec2 getControlPointAtIndex(std::ptrdiff_t index) const;
    std::size_t count() const { return m_points.size(); }
    const std::vector<Vec2>& getControlPoints() const { return m_points; }

    RefPtr<PointArray> clone() const;
    RefPtr<PointArray> reverse() const;
    void reverseInline();

private:
    std::vector<Vec2> m_points;
};

}  // namespace engine
