#pragma once
// Exact textured drawing on SDL's software renderer. Its own triangle filler maps each
// triangle's texture area one texel short (the last row and column of the area are lost)
// and it draws an axis-aligned triangle pair as one scaled copy even when the texture is
// mapped a quarter turn (rotated sprite-sheet frames). So on that backend:
// - a pair that is an axis-aligned rectangle mapped straight (or mirrored) is drawn as a
//   scaled copy of the matching texture rectangle, which SDL does exactly;
// - every other textured triangle is filled here, from the texture's CPU pixels, into a
//   small transparent image that is then blended 1:1 with the draw's blend mode.
#include <SDL.h>

#include <vector>

namespace engine {

struct SoftwareDraw {
    SDL_Renderer* renderer;
    SDL_Texture* texture;       // the GPU copy, for straight copies
    const SDL_Surface* pixels;  // the same picture, RGBA32, for filled triangles
    bool linear;                // bilinear sampling
    SDL_BlendMode mode;
    SDL_Rect clip;  // what may be drawn, in pixels of the target
};

// Draws the triangles (pixel positions, normalised texture coordinates) and returns the
// number of draw calls made.
int drawSoftwareTextured(const SoftwareDraw& draw, const SDL_Vertex* vertices, std::size_t count,
                         std::vector<SDL_Vertex>& scratch);

// The frame's own pixels when the draw goes straight into a surface the CPU may write
// (an offscreen renderer's frame, no target pushed), else null; and the clip in its pixels.
struct SoftwareFrame {
    SDL_Surface* pixels = nullptr;
    SDL_Rect clip{0, 0, 0, 0};
};

// Untextured triangles: one-colour axis-aligned rectangles become rectangle fills (SDL's
// own conversion drops a fully transparent one even when it should replace), the rest
// goes to SDL's triangle filler. With a frame, translucent one-colour rectangles (the
// dimming under popups) and gradient rectangles are blended into its pixels directly,
// many times faster than SDL manages on this pixel format: the same pixels as SDL's fill,
// and a gradient within a step of what its filler gives.
// Straight copies and fills cover the pixels whose centres they hold, as the filler does,
// so rectangles sharing an edge meet without a seam.
int drawSoftwareUntextured(SDL_Renderer* renderer, SDL_BlendMode mode, const SDL_Vertex* vertices,
                           std::size_t count, std::vector<SDL_Vertex>& scratch,
                           const SoftwareFrame& frame = SoftwareFrame{});

// Fills textured triangles into `image`, whose top-left corner lies at pixel `origin`:
// pixel centres inside a triangle (top-left rule: shared edges are filled once) take the
// sampled texel times the interpolated vertex colour. A triangle reads only the texels of
// the rectangle its texture coordinates span. Exposed for the tests.
void fillTexturedTriangles(SDL_Surface* image, SDL_Point origin, const SDL_Surface* pixels,
                           bool linear, const SDL_Vertex* vertices, std::size_t count);

}  // namespace engine
