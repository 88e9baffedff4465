/*
 * Stores the points in a vector and hands them out by index. Reads clamp a bad index, and
 * replacing or removing at one leaves the list unchanged, so callers need no range checks. Copies
 * and reversed copies are new arrays, independent of the source.
 */
#include "engine/actions/PointArray.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

RefPtr<PointArray> PointArray::create(std::size_t capacity) {
    return makeRef<PointArray>(capacity);
}

RefPtr<PointArray> PointArray::create(std::vector<Vec2> points) {
    return makeRef<PointArray>(std::move(points));
}

bool PointArray::init(std::size_t capacity) {
    // Only reserves memory: count() stays 0 until points are added.
    m_points.reserve(capacity);
    return true;
}

bool PointArray::init(std::vector<Vec2> points) {
    m_points = std::move(points);
    return true;
}

void PointArray::insertControlPoint(Vec2 p, std::size_t index) {
    // With 3 points, index 9 becomes 3 and the point is appended.
    index = std::min(index, m_points.size());
    m_points.insert(m_points.begin() + static_cast<std::ptrdiff_t>(index), p);
}

void PointArray::replaceControlPoint(Vec2 p, std::size_t index) {
    if (index >= m_points.size()) {
        log("PointArray::replaceControlPoint: index %zu of %zu points, ignored", index,
            m_points.size());
        return;
    }
    m_points[index] = p;
}

void PointArray::removeControlPointAtIndex(std::size_t index) {
    if (index >= m_points.size()) {
        log("PointArray::removeControlPointAtIndex: index %zu of %zu points, ignored", index,
            m_points.size());
        return;
    }
    m_points.erase(m_points.begin() + static_cast<std::ptrdiff_t>(index));
}

Vec2 PointArray::getControlPointAtIndex(std::ptrdiff_t index) const {
    // Must come first, since an empty list would make last -1 and the clamp range invalid.
    if (m_points.empty()) return {};
    auto last = static_cast<std::ptrdiff_t>(m_points.size()) - 1;
    // With 4 points, index -1 reads point 0 and index 4 reads point 3. The signed index type is
    // what allows spline code to ask for -1.
    return m_points[static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(index, 0, last))];
}

RefPtr<PointArray> PointArray::clone() const {
    return create(m_points);
}

RefPtr<PointArray> PointArray::reverse() const {
    return create(std::vector<Vec2>(m_points.rbegin(), m_points.rend()));
}

void PointArray::reverseInline() {
    // Changes the list in place, so every holder of this array sees the new order.
    std::reverse(m_points.begin(), m_points.end());
}

}  // namespace engine
