#pragma once
// Appends one textured rectangle (two triangles) to a vertex list: a rectangle in node
// space (y up) showing a pixel rectangle of a texture (origin top-left).
#include <vector>

#include "engine/base/Types.h"
#include "engine/render/Renderer.h"

namespace engine {

void appendTexturedQuad(std::vector<Vertex>& out, const AffineTransform& world, const Rect& dest,
                        const Rect& sourcePixels, Size textureSize, Color4B color);

}  // namespace engine
