// Draw nodes.
#include "engine/render/DrawNode.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/QuadBuilder.h"

namespace engine {

namespace {

// Turns shapes into a retained list of coloured triangles, which draw transforms, tints and sends
// to the renderer in one untextured call. The shape methods reach addTriangle directly or through
// addQuad and fillPolygon, then report to noteShape, which tracks whether the node still holds
// nothing but one opaque rectangle. Shapes pile up until clear, so code that redraws a changing
// figure has to clear first.
constexpr float kPi = std::numbers::pi_v<float>;

// Twice the signed area of triangle o, a, b: positive when it turns counter-clockwise, zero when
// the points are in line. For (0,0), (1,0), (0,1) it is 1.
float cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// A zero vector comes back as zero, which callers test for to detect coincident points.
Vec2 normalized(Vec2 v) {
    float len = v.length();
    return len > 0 ? v / len : Vec2();
}

// A quarter turn counter-clockwise: (1, 0) becomes (0, 1).
Vec2 perpendicular(Vec2 v) {
    return Vec2(-v.y, v.x);
}

bool insideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    // Counter-clockwise triangle: p strictly inside or on an edge.
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

// The four points are the corners of an axis-aligned rectangle, in order round it.
bool axisAlignedRect(const Vec2* v, int count, Rect& out) {
    if (count != 4) return false;
    float minX = v[0].x, maxX = v[0].x, minY = v[0].y, maxY = v[0].y;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, v[i].x);
        maxX = std::max(maxX, v[i].x);
        minY = std::min(minY, v[i].y);
        maxY = std::max(maxY, v[i].y);
    }
    if (maxX <= minX || maxY <= minY) return false;
    for (int i = 0; i < 4; ++i) {
        Vec2 p = v[i], q = v[(i + 1) % 4];
        // The comparison is exact, so a rectangle that is off by a rounding error is refused and
        // clipping by it takes the pixel path.
        if ((p.x != minX && p.x != maxX) || (p.y != minY && p.y != maxY)) return false;
        bool sameX = p.x == q.x, sameY = p.y == q.y;
        if (sameX == sameY) return false;  // a diagonal or a repeated corner
    }
    out = Rect(minX, minY, maxX - minX, maxY - minY);
    return true;
}

// Radius 10 gives 8 + 12 = 20 segments and radius 200 stops at 96. The radius is in node units, so
// scaling the node does not add segments.
int circleSegments(float radius) {
    return std::clamp(static_cast<int>(radius * 0.8f) + 12, 12, 96);
}

}  // namespace

RefPtr<DrawNode> DrawNode::create() {
    return makeRef<DrawNode>();
}

void DrawNode::noteShape(bool isOpaqueRect, const Rect& rect) {
    ++m_shapes;
    // A second shape clears the flag even if it is an opaque rectangle too, and the flag stays
    // down until clear resets the count.
    m_onlyOpaqueRect = m_shapes == 1 && isOpaqueRect;
    if (m_onlyOpaqueRect) m_rect = rect;
}

bool DrawNode::isSingleOpaqueRect(Rect& rect) const {
    if (!m_onlyOpaqueRect) return false;
    rect = m_rect;
    return true;
}

void DrawNode::addTriangle(Vec2 a, Vec2 b, Vec2 c, Color4B color) {
    // Under the default blend a fully transparent triangle changes nothing, so it is dropped;
    // other blends may still use its colour. The blend is read when the shape is added, so set it
    // before drawing.
    if (color.a == 0 && m_blend == BlendFunc::ALPHA_NON_PREMULTIPLIED) return;
    m_triangles.push_back(Tri{a, b, c, color});
}

void DrawNode::addQuad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color4B color) {
    addTriangle(a, b, c, color);
    addTriangle(a, c, d, color);
}

void DrawNode::fillPolygon(const Vec2* vertices, int count, Color4B color) {
    if (count < 3) return;
    // Ear clipping on a counter-clockwise copy: works for any simple polygon.
    std::vector<Vec2> poly(vertices, vertices + count);
    float area = 0;
    // The shoelace sum: its sign tells the winding. Clockwise input is reversed because the corner
    // and inside tests below expect counter-clockwise order.
    for (int i = 0; i < count; ++i) area += cross(Vec2(), poly[i], poly[(i + 1) % count]);
    if (area < 0) std::reverse(poly.begin(), poly.end());
    std::vector<int> idx(poly.size());
    for (std::size_t i = 0; i < idx.size(); ++i) idx[i] = static_cast<int>(i);
    // Bounds the loop, as a self-crossing outline may have no ear left to cut. Four points allow
    // 24 tries.
    std::size_t guard = idx.size() * idx.size() + 8;
    std::size_t i = 0;
    while (idx.size() > 3 && guard-- > 0) {
        std::size_t n = idx.size();
        int ia = idx[(i + n - 1) % n], ib = idx[i % n], ic = idx[(i + 1) % n];
        Vec2 a = poly[ia], b = poly[ib], c = poly[ic];
        // An ear is a convex corner whose triangle holds no other remaining point. In a square the
        // first corner qualifies: it yields the triangle of points 3, 0, 1 and leaves 1, 2, 3 for
        // the last one.
        bool ear = cross(a, b, c) > 0;
        for (std::size_t k = 0; ear && k < n; ++k) {
            int j = idx[k];
            if (j == ia || j == ib || j == ic) continue;
            if (insideTriangle(poly[j], a, b, c)) ear = false;
        }
        if (ear) {
            addTriangle(a, b, c, color);
            // After an erase i already points at the following corner, so it is not advanced.
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i % n));
        } else if (cross(a, b, c) == 0) {
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i % n));  // collinear point
        } else {
            ++i;
        }
        if (i >= idx.size()) i = 0;
    }
    if (idx.size() == 3) {
        addTriangle(poly[idx[0]], poly[idx[1]], poly[idx[2]], color);
    } else if (idx.size() > 3) {
        // Not simple (self-crossing): a fan is the best left to do.
        for (std::size_t k = 1; k + 1 < idx.size(); ++k)
            addTriangle(poly[idx[0]], poly[idx[k]], poly[idx[k + 1]], color);
    }
}

void DrawNode::drawDot(Vec2 pos, float radius, const Color4F& color) {
    drawSolidCircle(pos, radius, circleSegments(radius), color);
}

void DrawNode::drawSegment(Vec2 from, Vec2 to, float radius, const Color4F& color) {
    if (radius <= 0) return;
    Vec2 dir = normalized(to - from);
    // Coincident ends give no direction to build the sides from, so the segment becomes a disc.
    if (dir == Vec2()) {
        drawDot(from, radius, color);
        return;
    }
    // A stadium: half circles round both ends joined by the sides; convex, so one fill.
    int half = circleSegments(radius) / 2;
    float base = std::atan2(dir.y, dir.x);
    std::vector<Vec2> outline;
    outline.reserve(static_cast<std::size_t>(half + 1) * 2);
    // The first arc runs from -90 to +90 degrees about the direction, the second from +90 to +270,
    // so the outline stays counter-clockwise and the straight sides are simply the edges between
    // the arcs. Radius 4 gives 15 segments, half of which is 7, so 8 points an end.
    for (int k = 0; k <= half; ++k) {
        float a = base - kPi / 2 + kPi * static_cast<float>(k) / static_cast<float>(half);
        outline.push_back(to + Vec2(std::cos(a), std::sin(a)) * radius);
    }
    for (int k = 0; k <= half; ++k) {
        float a = base + kPi / 2 + kPi * static_cast<float>(k) / static_cast<float>(half);
        outline.push_back(from + Vec2(std::cos(a), std::sin(a)) * radius);
    }
    fillPolygon(outline.data(), static_cast<int>(outline.size()), toColor4B(color));
    noteShape(false, Rect());
}

void DrawNode::drawLine(Vec2 from, Vec2 to, const Color4F& color, float width) {
    Vec2 dir = normalized(to - from);
    // A line without length or width adds no triangles and is not counted as a shape.
    if (dir == Vec2() || width <= 0) return;
    Vec2 n = perpendicular(dir) * (width / 2);
    addQuad(from - n, to - n, to + n, from + n, toColor4B(color));
    noteShape(false, Rect());
}

void DrawNode::drawPolygon(const Vec2* vertices, int count, const Color4F& fillColor,
                           float borderWidth, const Color4F& borderColor) {
    if (!vertices || count < 3) return;
    Color4B fill = toColor4B(fillColor);
    Rect rect;
    // Opacity is judged on the converted byte, and a border rules the shape out because its band
    // reaches beyond the rectangle.
    bool opaqueRect = fill.a == 255 && borderWidth <= 0 && axisAlignedRect(vertices, count, rect);
    fillPolygon(vertices, count, fill);
    // The border is added after the fill, so it covers the inner half of its width.
    if (borderWidth > 0) {
        // A band centred on the outline with mitred corners (the mitre capped at 4 widths).
        Color4B border = toColor4B(borderColor);
        float hw = borderWidth / 2;
        std::vector<Vec2> outer(count), inner(count);
        for (int i = 0; i < count; ++i) {
            Vec2 prev = vertices[(i + count - 1) % count], cur = vertices[i],
                 next = vertices[(i + 1) % count];
            Vec2 n0 = perpendicular(normalized(cur - prev));
            Vec2 n1 = perpendicular(normalized(next - cur));
            Vec2 m = normalized(n0 + n1);
            // When the outline doubles back on itself the two normals cancel, and the first one
            // stands in.
            if (m == Vec2()) m = n0;
            float d = m.dot(n0);
            // Dividing by d keeps the band's width constant round a corner. For a square with
            // border width 2, d is about 0.707 and len about 1.414, which moves the corner by 1
            // along each axis. The floor of 0.25 keeps sharp corners from shooting out beyond 4 *
            // hw.
            float len = hw / std::max(d, 0.25f);
            outer[i] = cur + m * len;
            inner[i] = cur - m * len;
        }
        for (int i = 0; i < count; ++i) {
            int j = (i + 1) % count;
            // Neighbouring quads share their corner points, so the band has no gaps.
            addQuad(inner[i], inner[j], outer[j], outer[i], border);
        }
    }
    noteShape(opaqueRect, rect);
}

void DrawNode::drawPoly(const Vec2* vertices, int count, bool closed, const Color4F& color) {
    if (!vertices || count < 2) return;
    // When closed, the modulo below joins the last point to the first.
    int edges = closed ? count : count - 1;
    for (int i = 0; i < edges; ++i) drawLine(vertices[i], vertices[(i + 1) % count], color);
}

void DrawNode::drawRect(Vec2 origin, Vec2 destination, const Color4F& color) {
    Vec2 v[4] = {origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)};
    drawPoly(v, 4, true, color);
}

void DrawNode::drawSolidRect(Vec2 origin, Vec2 destination, const Color4F& color) {
    // Any two opposite corners will do: fillPolygon corrects the winding, and the rectangle test
    // takes minimum and maximum.
    Vec2 v[4] = {origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)};
    drawPolygon(v, 4, color, 0, color);
}

void DrawNode::drawCircle(Vec2 center, float radius, float angle, int segments,
                          bool drawLineToCenter, const Color4F& color) {
    if (segments < 3 || radius <= 0) return;
    std::vector<Vec2> pts;
    for (int k = 0; k < segments; ++k) {
        float a = angle + 2 * kPi * static_cast<float>(k) / static_cast<float>(segments);
        pts.push_back(center + Vec2(std::cos(a), std::sin(a)) * radius);
    }
    drawPoly(pts.data(), segments, true, color);
    if (drawLineToCenter) drawLine(pts[0], center, color);
}

void DrawNode::drawSolidCircle(Vec2 center, float radius, int segments, const Color4F& color) {
    if (segments < 3 || radius <= 0) return;
    Color4B c = toColor4B(color);
    for (int k = 0; k < segments; ++k) {
        float a0 = 2 * kPi * static_cast<float>(k) / static_cast<float>(segments);
        float a1 = 2 * kPi * static_cast<float>(k + 1) / static_cast<float>(segments);
        addTriangle(center, center + Vec2(std::cos(a0), std::sin(a0)) * radius,
                    center + Vec2(std::cos(a1), std::sin(a1)) * radius, c);
    }
    noteShape(false, Rect());
}

void DrawNode::drawTriangle(Vec2 a, Vec2 b, Vec2 c, const Color4F& color) {
    addTriangle(a, b, c, toColor4B(color));
    noteShape(false, Rect());
}

void DrawNode::clear() {
    m_triangles.clear();
    // Resetting the count lets a rectangle drawn next qualify for rectangle clipping again.
    m_shapes = 0;
    m_onlyOpaqueRect = false;
}

void DrawNode::draw(Renderer& renderer, const AffineTransform& world) {
    if (m_triangles.empty()) return;
    m_vertices.clear();
    m_vertices.reserve(m_triangles.size() * 3);
    // The tint is applied to the copies sent out, so a change of colour or opacity shows without
    // redrawing the shapes.
    for (const Tri& t : m_triangles)
        appendTriangle(m_vertices, world, t.a, t.b, t.c, modulate(t.color, *this));
    renderer.drawTriangles(nullptr, m_vertices, m_blend);
}

}  // namespace engine
