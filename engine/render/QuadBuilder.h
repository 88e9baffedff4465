#pragma once
// Vertex helpers shared by the drawing nodes: world-space quads of a texture region or of
// plain colour, and a node's displayed colour as the renderer wants it.
#include <vector>

#include "engine/base/Types.h"
#include "engine/render/Renderer.h"

namespace engine {

class Node;
class Texture;

// A picture inside a texture, as a sprite frame describes it.
struct TextureRegion {
    const Texture* texture = nullptr;
    Rect rect;  // pixels, origin top-left, size as shown
    bool rotated = false;
};

// Node-space rectangle [x0, x1] x [y0, y1] (y up) showing the part s0..s1 (right), t0..t1
// (down) of the region's picture, in picture pixels. Swapping s0/s1 or t0/t1 mirrors it.
void appendRegionQuad(std::vector<Vertex>& out, const AffineTransform& world,
                      const TextureRegion& region, float x0, float y0, float x1, float y1, float s0,
                      float t0, float s1, float t1, Color4B color);
// Plain quad with a colour per corner.
void appendColorQuad(std::vector<Vertex>& out, const AffineTransform& world, Vec2 bl, Vec2 br,
                     Vec2 tl, Vec2 tr, Color4B cbl, Color4B cbr, Color4B ctl, Color4B ctr);
void appendTriangle(std::vector<Vertex>& out, const AffineTransform& world, Vec2 a, Vec2 b, Vec2 c,
                    Color4B color);

// The node's displayed colour and opacity.
Color4B displayedColor4B(const Node& node);
// A colour further scaled by the node's displayed colour and opacity.
Color4B modulate(Color4B c, const Node& node);
Color4B toColor4B(const Color4F& c);

}  // namespace engine
