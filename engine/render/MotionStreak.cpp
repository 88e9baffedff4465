// Motion streaks: kept points, fading and the ribbon.
#include "engine/render/MotionStreak.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"

namespace engine {

// Records where the node has been and draws that trail as a strip of quads. onEnter requests
// updates; update ages the points, drops the expired ones and appends the current position; visit
// rebuilds the vertices from what is left. Points stay oldest first, and both the fading and the
// texture coordinates rely on that list.
RefPtr<MotionStreak> MotionStreak::create(float fade, float minSeg, float stroke,
                                          const Color3B& color, const std::string& textureFile) {
    Texture* texture = nullptr;
    if (!textureFile.empty()) {
        texture = TextureCache::getInstance().addImage(textureFile);
        if (!texture) log("MotionStreak: no texture \"%s\", drawing plain", textureFile.c_str());
    }
    return create(fade, minSeg, stroke, color, texture);
}

RefPtr<MotionStreak> MotionStreak::create(float fade, float minSeg, float stroke,
                                          const Color3B& color, Texture* texture) {
    return makeRef<MotionStreak>(fade, minSeg, stroke, color, texture);
}

bool MotionStreak::init(float fade, float minSeg, float stroke, const Color3B& color,
                        Texture* texture) {
    if (!Node::init()) return false;
    // Visit divides by the fade time, so zero, negative or NaN becomes a tiny positive time.
    m_fade = fade > 0 ? fade : 0.001f;
    m_minSeg = std::max(0.0f, minSeg);
    m_stroke = stroke;
    m_texture = texture;
    setColor(color);
    return true;
}

void MotionStreak::setPosition(Vec2 p) {
    Node::setPosition(p);
    // Until a position is set, update keeps no points, so the trail does not start from the
    // default position.
    m_started = true;
}

void MotionStreak::reset() {
    // The started flag stays set, so the next update begins a new trail at the current position.
    m_points.clear();
}

void MotionStreak::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void MotionStreak::update(float dt) {
    // Ageing comes before adding, so a new point starts at age 0. Dropping points at the fade time
    // also keeps the alpha computed in visit from going negative.
    for (auto& p : m_points) p.age += dt;
    m_points.erase(std::remove_if(m_points.begin(), m_points.end(),
                                  [this](const Point& p) { return p.age >= m_fade; }),
                   m_points.end());
    if (!m_started) return;
    Vec2 at = getPosition();
    // With a minimum of 3, a move of 2 adds nothing and a move of 3 adds a point; fast mode waits
    // for 6. The first point needs no distance.
    if (m_points.empty() || m_points.back().pos.distance(at) >= m_minSeg) {
        // Fast mode keeps fewer points: a point only when twice the segment away.
        if (m_fast && !m_points.empty() && m_points.back().pos.distance(at) < 2 * m_minSeg) return;
        m_points.push_back({at, 0});
    }
}

void MotionStreak::visit(Renderer& renderer, const AffineTransform& parent) {
    if (!isVisible() || m_points.size() < 2) return;
    m_vertices.clear();
    Color4B base{getDisplayedColor().r, getDisplayedColor().g, getDisplayedColor().b,
                 getDisplayedOpacity()};
    float half = m_stroke / 2;
    auto side = [&](std::size_t i) {
        // The ribbon's normal at a point, from its neighbours.
        Vec2 a = m_points[i > 0 ? i - 1 : i].pos,
             b = m_points[i + 1 < m_points.size() ? i + 1 : i].pos;
        Vec2 d = b - a;
        float len = d.length();
        // Neighbours at the same place give no direction, so the normal falls back to straight up
        // instead of dividing by zero.
        return len > 0 ? Vec2(-d.y / len, d.x / len) * half : Vec2(0, half);
    };
    std::size_t n = m_points.size();
    for (std::size_t i = 0; i + 1 < n; ++i) {
        Vec2 n0 = side(i), n1 = side(i + 1);
        auto shade = [&](std::size_t k) {
            Color4B c = base;
            // Base alpha 200 at age 0.5 of a 2 second fade gives 150.
            c.a = static_cast<std::uint8_t>(std::lround(base.a * (1 - m_points[k].age / m_fade)));
            return c;
        };
        Color4B c0 = shade(i), c1 = shade(i + 1);
        // The texture spans the whole ribbon, 0 at the oldest point and 1 at the newest; five
        // points step by 0.25.
        float v0 = static_cast<float>(i) / static_cast<float>(n - 1);
        float v1 = static_cast<float>(i + 1) / static_cast<float>(n - 1);
        Vec2 p0 = m_points[i].pos, p1 = m_points[i + 1].pos;
        // Points are already in the parent's space; applying the node's own transform would move
        // the old trail along with it.
        Vertex a{parent.apply(p0 + n0), c0, {0, v0}}, b{parent.apply(p0 - n0), c0, {1, v0}};
        Vertex c{parent.apply(p1 + n1), c1, {0, v1}}, d{parent.apply(p1 - n1), c1, {1, v1}};
        m_vertices.insert(m_vertices.end(), {a, b, c, b, d, c});
    }
    renderer.drawTriangles(m_texture.get(), m_vertices, m_blend);
}

}  // namespace engine
