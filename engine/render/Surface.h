#pragma once
// CPU-side images: owned SDL surfaces in RGBA32 (straight alpha), decoding, PNG writing and
// the pixel helpers the renderer and the tests share.
#include <SDL.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/base/Types.h"

namespace engine {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// A transparent RGBA32 surface, or null when w or h is not positive (or memory is short).
SurfacePtr createRGBASurface(int width, int height);
// Decodes PNG or JPG bytes into RGBA32; null (no log line: the caller names the file) when
// the bytes are not an image. Safe to call from a worker thread.
SurfacePtr decodeImage(std::string_view bytes);
// Any surface converted to RGBA32; null on failure.
SurfacePtr toRGBA(SDL_Surface* surface);
// Writes a PNG; false (and a log line) on failure.
bool savePNG(SDL_Surface* surface, const std::string& path);

// Pixel (x, y) of an RGBA32 surface, origin top-left; transparent black outside it.
Color4B getSurfacePixel(const SDL_Surface* surface, int x, int y);
void setSurfacePixel(SDL_Surface* surface, int x, int y, Color4B c);
void fillSurface(SDL_Surface* surface, Color4B c);

// Blending into a transparent target leaves colour multiplied by alpha; these convert an
// RGBA32 surface between that and straight alpha in place.
void premultiplyAlpha(SDL_Surface* surface);
void unpremultiplyAlpha(SDL_Surface* surface);

}  // namespace engine
