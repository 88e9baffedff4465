// Progress timers.
#include "engine/render/ProgressTimer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/Log.h"
#include "engine/render/QuadBuilder.h"

namespace engine {

namespace {

// Draws the part of a sprite that a percentage uncovers, as a bar or a radial sweep. The builders
// choose points in a unit square with (0, 0) at the bottom left, and vertexAt turns each into a
// world position and a texture coordinate. The sprite supplies frame, texture, colour and blend
// but is not visited itself, so its own position and rotation play no part. draw checks sprite and
// texture first because vertexAt uses both unchecked.
constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

Vec2 clamp01(Vec2 v) {
    return Vec2(std::clamp(v.x, 0.0f, 1.0f), std::clamp(v.y, 0.0f, 1.0f));
}

// Where a ray from m (inside the unit square) in direction d leaves the square.
Vec2 exitPoint(Vec2 m, Vec2 d) {
    float t = 1e9f;
    // The nearest side hit wins; components near zero are skipped to avoid dividing by them. From
    // (0.5, 0.5) straight up, t is 0.5 and the exit is (0.5, 1).
    if (d.x > 1e-7f) t = std::min(t, (1 - m.x) / d.x);
    if (d.x < -1e-7f) t = std::min(t, -m.x / d.x);
    if (d.y > 1e-7f) t = std::min(t, (1 - m.y) / d.y);
    if (d.y < -1e-7f) t = std::min(t, -m.y / d.y);
    return clamp01(m + d * t);
}

}  // namespace

RefPtr<ProgressTimer> ProgressTimer::create(Sprite* sprite) {
    RefPtr<ProgressTimer> p(new ProgressTimer());
    if (!p->init(sprite)) return nullptr;
    return p;
}

bool ProgressTimer::init(Sprite* sprite) {
    if (!Node::init()) return false;
    if (!sprite) {
        log("ProgressTimer: no sprite");
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    m_sprite = sprite;
    if (sprite) setContentSize(sprite->getContentSize());
}

void ProgressTimer::setPercentage(float percentage) {
    // NaN would pass through clamp unchanged, so any value that is not finite counts as 0.
    m_percentage = std::isfinite(percentage) ? std::clamp(percentage, 0.0f, 100.0f) : 0.0f;
}

void ProgressTimer::setMidpoint(Vec2 midpoint) {
    m_midpoint = clamp01(midpoint);
}

void ProgressTimer::setBarChangeRate(Vec2 rate) {
    m_barChangeRate = clamp01(rate);
}

Vertex ProgressTimer::vertexAt(const AffineTransform& world, float u, float v,
                               Color4B color) const {
    const Sprite& s = *m_sprite;
    const Rect& rect = s.getTextureRect();
    const float w = rect.size.width, h = rect.size.height;
    Vec2 offset = s.getOffsetPosition();
    // Centres the frame in the sprite's content, then shifts it: content 100, frame 80 and offset
    // 5 start at 15, or at 5 when flipped.
    float x0 = (s.getContentSize().width - w) / 2 + (s.isFlipX() ? -offset.x : offset.x);
    float y0 = (s.getContentSize().height - h) / 2 + (s.isFlipY() ? -offset.y : offset.y);
    // A flip mirrors only the texture lookup, so the bar or sweep still runs the same way. Texture
    // rows count from the top, hence 1 - v when not flipped.
    float su = s.isFlipX() ? 1 - u : u;
    float tv = s.isFlipY() ? v : 1 - v;
    Vec2 uv = frameTexCoord(*s.getTexture(), rect, s.isTextureRectRotated(), su * w, tv * h);
    return Vertex{world.apply(Vec2(x0 + u * w, y0 + v * h)), color, uv};
}

void ProgressTimer::buildBar(const AffineTransform& world, Color4B color) {
    float alpha = m_percentage / 100.0f;
    // A rate of 1 makes that axis follow the percentage and 0 keeps it full. At 25 percent, rate
    // (1, 0) gives extent (0.25, 1); midpoint x 0.5 then spans 0.375 to 0.625, and midpoint x 0
    // spans 0 to 0.25.
    Vec2 extent((1 - m_barChangeRate.x) + alpha * m_barChangeRate.x,
                (1 - m_barChangeRate.y) + alpha * m_barChangeRate.y);
    Vec2 lo(m_midpoint.x * (1 - extent.x), m_midpoint.y * (1 - extent.y));
    Vec2 hi = lo + extent;
    if (hi.x <= lo.x || hi.y <= lo.y) return;
    Vertex bl = vertexAt(world, lo.x, lo.y, color), br = vertexAt(world, hi.x, lo.y, color);
    Vertex tl = vertexAt(world, lo.x, hi.y, color), tr = vertexAt(world, hi.x, hi.y, color);
    m_vertices.insert(m_vertices.end(), {bl, br, tl, tl, br, tr});
}

void ProgressTimer::buildRadial(const AffineTransform& world, Color4B color) {
    const float sweep = kTwoPi * m_percentage / 100.0f;
    if (sweep <= 0) return;
    const Vec2 m = m_midpoint;
    // Angle measured from straight up, in the sweep's direction.
    auto angleOf = [&](Vec2 p) {
        Vec2 d = p - m;
        // Swapping the usual atan2 arguments puts zero at straight up and grows clockwise;
        // negating x reverses the sweep.
        float a = std::atan2(m_reverse ? -d.x : d.x, d.y);
        return a < 0 ? a + kTwoPi : a;
    };
    auto direction = [&](float a) {
        return Vec2(m_reverse ? -std::sin(a) : std::sin(a), std::cos(a));
    };
    std::vector<std::pair<float, Vec2>> rim;
    rim.emplace_back(0.0f, exitPoint(m, direction(0)));
    const Vec2 corners[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (Vec2 c : corners) {
        // A midpoint lying on a corner has no direction towards it.
        if ((c - m).length() < 1e-6f) continue;
        float a = angleOf(c);
        // Corners inside the sweep join the rim so the triangles follow the square's edges. A
        // centred 25 percent sweep has rim (0.5, 1), (1, 1), (1, 0.5), hence two triangles.
        if (a > 0 && a < sweep) rim.emplace_back(a, c);
    }
    rim.emplace_back(std::min(sweep, kTwoPi), exitPoint(m, direction(std::min(sweep, kTwoPi))));
    // The corners were added in a fixed order; the fan below needs them by angle.
    std::sort(rim.begin(), rim.end(),
              [](const auto& x, const auto& y) { return x.first < y.first; });
    Vertex centre = vertexAt(world, m.x, m.y, color);
    for (std::size_t i = 0; i + 1 < rim.size(); ++i) {
        m_vertices.push_back(centre);
        m_vertices.push_back(vertexAt(world, rim[i].second.x, rim[i].second.y, color));
        m_vertices.push_back(vertexAt(world, rim[i + 1].second.x, rim[i + 1].second.y, color));
    }
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& world) {
    if (!m_sprite || !m_sprite->getTexture() || m_percentage <= 0) return;
    const Rect& rect = m_sprite->getTextureRect();
    if (rect.size.width <= 0 || rect.size.height <= 0) return;
    Color4B color = modulate(displayedColor4B(*m_sprite), *this);
    m_vertices.clear();
    if (m_type == Type::Bar)
        buildBar(world, color);
    else
        buildRadial(world, color);
    renderer.drawTriangles(m_sprite->getTexture(), m_vertices, m_sprite->getBlendFunc());
}

}  // namespace engine
