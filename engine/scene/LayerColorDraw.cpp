// Drawing of the colour layers (their set-up lives in Layer.cpp).
#include <algorithm>
#include <cmath>

#include "engine/render/QuadBuilder.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"

namespace engine {

void LayerColor::draw(Renderer& renderer, const AffineTransform& world) {
    const Size& s = m_contentSize;
    if (s.width <= 0 || s.height <= 0 || m_displayedOpacity == 0) return;
    Color4B c = displayedColor4B(*this);
    std::vector<Vertex> v;
    appendColorQuad(v, world, {0, 0}, {s.width, 0}, {0, s.height}, {s.width, s.height}, c, c, c, c);
    renderer.drawTriangles(nullptr, v);
}

void LayerGradient::draw(Renderer& renderer, const AffineTransform& world) {
    const Size& s = m_contentSize;
    if (s.width <= 0 || s.height <= 0) return;
    // Each corner takes the colour at its place along the direction: the start colour at
    // the corner the direction points away from, the end colour at the one it points to.
    float len = m_direction.length();
    Vec2 u = len > 0 ? m_direction / len : Vec2(0, -1);
    float reach = (std::fabs(u.x) + std::fabs(u.y)) / 2;
    auto at = [&](float qx, float qy) {
        float t = reach > 0 ? ((qx - 0.5f) * u.x + (qy - 0.5f) * u.y + reach) / (2 * reach) : 0;
        t = std::clamp(t, 0.0f, 1.0f);
        auto mix = [t](std::uint8_t a, std::uint8_t b) {
            return static_cast<std::uint8_t>(std::lround(a + (b - a) * t));
        };
        Color4B c{mix(m_start.r, m_end.r), mix(m_start.g, m_end.g), mix(m_start.b, m_end.b),
                  mix(m_start.a, m_end.a)};
        c.a = static_cast<std::uint8_t>((static_cast<unsigned>(c.a) * m_displayedOpacity + 127) /
                                        255);
        return c;
    };
    std::vector<Vertex> v;
    appendColorQuad(v, world, {0, 0}, {s.width, 0}, {0, s.height}, {s.width, s.height}, at(0, 0),
                    at(1, 0), at(0, 1), at(1, 1));
    renderer.drawTriangles(nullptr, v);
}

}  // namespace engine
