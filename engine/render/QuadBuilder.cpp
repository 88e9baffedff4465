// Vertex helpers for the drawing nodes.
#include "engine/render/QuadBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/render/SpriteFrame.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

// Turns node-space rectangles and triangles into world-space vertices appended to the caller's
// list, six per quad as two triangles sharing the bottom-right to top-left diagonal. Positions go
// through the world transform here, which leaves just the view for the renderer to apply. Colours
// stay in straight alpha, and a node's tint scales each channel with 255 counting as one.
std::uint8_t mul(std::uint8_t a, std::uint8_t b) {
    return static_cast<std::uint8_t>((static_cast<unsigned>(a) * b + 127u) / 255u);
}

std::uint8_t unit(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

void appendRegionQuad(std::vector<Vertex>& out, const AffineTransform& world,
                      const TextureRegion& region, float x0, float y0, float x1, float y1, float s0,
                      float t0, float s1, float t1, Color4B color) {
    // Precondition: the region's texture is set, though the struct defaults it to null.
    const Texture& tex = *region.texture;
    auto uv = [&](float s, float t) {
        return frameTexCoord(tex, region.rect, region.rotated, s, t);
    };
    // y runs up but t runs down, so the lower corners take t1 and the upper ones t0.
    Vertex bl{world.apply({x0, y0}), color, uv(s0, t1)};
    Vertex br{world.apply({x1, y0}), color, uv(s1, t1)};
    Vertex tl{world.apply({x0, y1}), color, uv(s0, t0)};
    Vertex tr{world.apply({x1, y1}), color, uv(s1, t0)};
    out.insert(out.end(), {bl, br, tl, tl, br, tr});
}

void appendColorQuad(std::vector<Vertex>& out, const AffineTransform& world, Vec2 bl, Vec2 br,
                     Vec2 tl, Vec2 tr, Color4B cbl, Color4B cbr, Color4B ctl, Color4B ctr) {
    Vertex vbl{world.apply(bl), cbl, {}};
    Vertex vbr{world.apply(br), cbr, {}};
    Vertex vtl{world.apply(tl), ctl, {}};
    Vertex vtr{world.apply(tr), ctr, {}};
    out.insert(out.end(), {vbl, vbr, vtl, vtl, vbr, vtr});
}

void appendTriangle(std::vector<Vertex>& out, const AffineTransform& world, Vec2 a, Vec2 b, Vec2 c,
                    Color4B color) {
    out.push_back(Vertex{world.apply(a), color, {}});
    out.push_back(Vertex{world.apply(b), color, {}});
    out.push_back(Vertex{world.apply(c), color, {}});
}

Color4B displayedColor4B(const Node& node) {
    const Color3B& c = node.getDisplayedColor();
    return Color4B{c.r, c.g, c.b, node.getDisplayedOpacity()};
}

Color4B modulate(Color4B c, const Node& node) {
    Color4B n = displayedColor4B(node);
    // Rounded per channel: 200 tinted by 128 gives (25600 + 127) / 255 = 100, and a tint of 255
    // changes nothing.
    return Color4B{mul(c.r, n.r), mul(c.g, n.g), mul(c.b, n.b), mul(c.a, n.a)};
}

Color4B toColor4B(const Color4F& c) {
    // Clamping comes before scaling, so 1.2 gives 255 instead of wrapping in the byte; 0.5 gives
    // 127.5, rounded to 128.
    return Color4B{unit(c.r), unit(c.g), unit(c.b), unit(c.a)};
}

}  // namespace engine
