#include "engine/text/LabelQuad.h"

namespace engine {

void appendTexturedQuad(std::vector<Vertex>& out, const AffineTransform& world, const Rect& dest,
                        const Rect& src, Size texSize, Color4B color) {
    if (texSize.width <= 0 || texSize.height <= 0) return;
    const float u0 = src.getMinX() / texSize.width, u1 = src.getMaxX() / texSize.width;
    const float v0 = src.getMinY() / texSize.height, v1 = src.getMaxY() / texSize.height;
    // Node space is y up, the texture y down: the rectangle's top edge shows row v0.
    const Vertex bl{world.apply({dest.getMinX(), dest.getMinY()}), color, {u0, v1}};
    const Vertex br{world.apply({dest.getMaxX(), dest.getMinY()}), color, {u1, v1}};
    const Vertex tl{world.apply({dest.getMinX(), dest.getMaxY()}), color, {u0, v0}};
    const Vertex tr{world.apply({dest.getMaxX(), dest.getMaxY()}), color, {u1, v0}};
    out.insert(out.end(), {bl, br, tl, tl, br, tr});
}

}  // namespace engine
