// CPU-side images.
#include "engine/render/Surface.h"

#include <SDL_image.h>

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

namespace {

// Makes, decodes, converts, saves and edits images held in SDL surfaces. Decoded files go through
// toRGBA, so they reach the caller as four bytes per pixel in R, G, B, A order. The pixel
// functions count on that layout: they test it with isRGBA first and leave any other surface
// alone, and a read from one gives transparent black.
std::uint8_t* pixelAt(SDL_Surface* s, int x, int y) {
    return static_cast<std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
}

const std::uint8_t* pixelAt(const SDL_Surface* s, int x, int y) {
    return static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
}

bool isRGBA(const SDL_Surface* s) {
    return s && s->format && s->format->format == SDL_PIXELFORMAT_RGBA32 && s->pixels;
}

// Steps from row to row by pitch, not by w * 4, because SDL may pad the end of a row.
template <class F>
void forEachPixel(SDL_Surface* s, F&& f) {
    if (!isRGBA(s)) return;
    for (int y = 0; y < s->h; ++y) {
        std::uint8_t* row = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) f(row + x * 4);
    }
}

}  // namespace

SurfacePtr createRGBASurface(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!s) return nullptr;
    // SDL gives a new surface with alpha a blending mode; NONE makes a later blit copy the pixels,
    // alpha included.
    SDL_SetSurfaceBlendMode(s.get(), SDL_BLENDMODE_NONE);
    SDL_memset(s->pixels, 0, static_cast<size_t>(s->pitch) * static_cast<size_t>(height));
    return s;
}

SurfacePtr toRGBA(SDL_Surface* surface) {
    if (!surface) return nullptr;
    // This is a new surface; the one passed in stays the caller's to free.
    SurfacePtr out(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0));
    if (out) SDL_SetSurfaceBlendMode(out.get(), SDL_BLENDMODE_NONE);
    return out;
}

SurfacePtr decodeImage(std::string_view bytes) {
    if (bytes.empty()) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return nullptr;
    // The 1 hands rw to SDL_image, which closes it on failure too, so no path here closes it.
    SurfacePtr decoded(IMG_Load_RW(rw, 1));
    if (!decoded) return nullptr;
    return toRGBA(decoded.get());
}

bool savePNG(SDL_Surface* surface, const std::string& path) {
    if (!surface) {
        log("savePNG: no image to write to \"%s\"", path.c_str());
        return false;
    }
    if (IMG_SavePNG(surface, path.c_str()) != 0) {
        log("savePNG: cannot write \"%s\": %s", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

Color4B getSurfacePixel(const SDL_Surface* surface, int x, int y) {
    if (!isRGBA(surface) || x < 0 || y < 0 || x >= surface->w || y >= surface->h)
        return Color4B{0, 0, 0, 0};
    const std::uint8_t* p = pixelAt(surface, x, y);
    return Color4B{p[0], p[1], p[2], p[3]};
}

void setSurfacePixel(SDL_Surface* surface, int x, int y, Color4B c) {
    if (!isRGBA(surface) || x < 0 || y < 0 || x >= surface->w || y >= surface->h) return;
    std::uint8_t* p = pixelAt(surface, x, y);
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

void fillSurface(SDL_Surface* surface, Color4B c) {
    forEachPixel(surface, [&](std::uint8_t* p) {
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = c.a;
    });
}

void premultiplyAlpha(SDL_Surface* surface) {
    forEachPixel(surface, [](std::uint8_t* p) {
        unsigned a = p[3];
        // Adding 127 rounds to nearest: 200 at alpha 128 gives (25600 + 127) / 255 = 100.
        for (int i = 0; i < 3; ++i) p[i] = static_cast<std::uint8_t>((p[i] * a + 127) / 255);
    });
}

void unpremultiplyAlpha(SDL_Surface* surface) {
    forEachPixel(surface, [](std::uint8_t* p) {
        unsigned a = p[3];
        // Alpha 0 would divide by zero, and its colour is lost anyway; at 255 both forms are
        // equal.
        if (a == 0 || a == 255) return;
        // Rounding can lose a step: 100 at alpha 128 gives (25500 + 64) / 128 = 199, where 200
        // went in. A colour above its alpha would pass 255, such as 200 at alpha 100 giving 510,
        // so the result is capped before the cast.
        for (int i = 0; i < 3; ++i)
            p[i] = static_cast<std::uint8_t>(std::min(255u, (p[i] * 255u + a / 2) / a));
    });
}

}  // namespace engine
