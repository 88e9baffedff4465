// Exact textured drawing on SDL's software renderer.
#include "engine/render/SoftwareGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

bool samePoint(SDL_FPoint a, SDL_FPoint b) {
    return a.x == b.x && a.y == b.y;
}

bool sameColor(SDL_Color a, SDL_Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

bool sameVertex(const SDL_Vertex& a, const SDL_Vertex& b) {
    return samePoint(a.position, b.position) && samePoint(a.tex_coord, b.tex_coord) &&
           sameColor(a.color, b.color);
}

float triangleArea(const SDL_Vertex* v) {
    return std::fabs((v[1].position.x - v[0].position.x) * (v[2].position.y - v[0].position.y) -
                     (v[2].position.x - v[0].position.x) * (v[1].position.y - v[0].position.y)) /
           2;
}

struct Copy {
    SDL_Rect src;
    SDL_FRect dst;
    int flip;
    SDL_Color color;
};

// Two triangles covering an axis-aligned rectangle, u depending on x only and v on y only,
// one colour.
bool asStraightCopy(const SDL_Vertex* t, int width, int height, Copy& out) {
    SDL_Vertex corners[4];
    int n = 0;
    for (int i = 0; i < 6; ++i) {
        bool seen = false;
        for (int k = 0; k < n && !seen; ++k) seen = sameVertex(corners[k], t[i]);
        if (seen) continue;
        if (n == 4) return false;
        corners[n++] = t[i];
    }
    if (n != 4) return false;
    float x0 = corners[0].position.x, x1 = x0, y0 = corners[0].position.y, y1 = y0;
    for (const SDL_Vertex& c : corners) {
        if (!sameColor(c.color, corners[0].color)) return false;
        x0 = std::min(x0, c.position.x);
        x1 = std::max(x1, c.position.x);
        y0 = std::min(y0, c.position.y);
        y1 = std::max(y1, c.position.y);
    }
    if (x1 <= x0 || y1 <= y0) return false;
    float uAtX0 = -1, uAtX1 = -1, vAtY0 = -1, vAtY1 = -1;
    int cornerMask = 0;
    for (const SDL_Vertex& c : corners) {
        bool left = c.position.x == x0, right = c.position.x == x1;
        bool top = c.position.y == y0, bottom = c.position.y == y1;
        if (!(left || right) || !(top || bottom)) return false;
        cornerMask |= 1 << ((right ? 1 : 0) + (bottom ? 2 : 0));
        float& u = left ? uAtX0 : uAtX1;
        float& v = top ? vAtY0 : vAtY1;
        if (u >= 0 && u != c.tex_coord.x) return false;
        if (v >= 0 && v != c.tex_coord.y) return false;
        u = c.tex_coord.x;
        v = c.tex_coord.y;
    }
    if (cornerMask != 0xF || uAtX0 == uAtX1 || vAtY0 == vAtY1) return false;
    // The triangles must halve the rectangle, not overlap.
    float rectArea = (x1 - x0) * (y1 - y0);
    if (std::fabs(triangleArea(t) + triangleArea(t + 3) - rectArea) > rectArea * 1e-4f)
        return false;

    auto px = [](float uv, int size) {
        return static_cast<int>(std::lround(uv * static_cast<float>(size)));
    };
    int sx0 = px(std::min(uAtX0, uAtX1), width), sx1 = px(std::max(uAtX0, uAtX1), width);
    int sy0 = px(std::min(vAtY0, vAtY1), height), sy1 = px(std::max(vAtY0, vAtY1), height);
    out.src = SDL_Rect{sx0, sy0, sx1 - sx0, sy1 - sy0};
    if (out.src.w <= 0 || out.src.h <= 0) return false;
    out.dst = SDL_FRect{x0, y0, x1 - x0, y1 - y0};
    out.flip = (uAtX0 > uAtX1 ? SDL_FLIP_HORIZONTAL : 0) | (vAtY0 > vAtY1 ? SDL_FLIP_VERTICAL : 0);
    out.color = corners[0].color;
    return true;
}

// Two triangles of one colour covering an axis-aligned rectangle.
bool asSolidRect(const SDL_Vertex* t, SDL_FRect& rect, SDL_Color& color) {
    float x0 = t[0].position.x, x1 = x0, y0 = t[0].position.y, y1 = y0;
    for (int i = 0; i < 6; ++i) {
        if (!sameColor(t[i].color, t[0].color)) return false;
        x0 = std::min(x0, t[i].position.x);
        x1 = std::max(x1, t[i].position.x);
        y0 = std::min(y0, t[i].position.y);
        y1 = std::max(y1, t[i].position.y);
    }
    if (x1 <= x0 || y1 <= y0) return false;
    for (int i = 0; i < 6; ++i) {
        SDL_FPoint p = t[i].position;
        if ((p.x != x0 && p.x != x1) || (p.y != y0 && p.y != y1)) return false;
    }
    float rectArea = (x1 - x0) * (y1 - y0);
    if (std::fabs(triangleArea(t) + triangleArea(t + 3) - rectArea) > rectArea * 1e-4f)
        return false;
    rect = SDL_FRect{x0, y0, x1 - x0, y1 - y0};
    color = t[0].color;
    return true;
}

const std::uint8_t* texel(const SDL_Surface* s, int x, int y) {
    x = std::clamp(x, 0, s->w - 1);
    y = std::clamp(y, 0, s->h - 1);
    return static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
}

void sample(const SDL_Surface* s, bool linear, float u, float v, float out[4]) {
    float fx = u * static_cast<float>(s->w), fy = v * static_cast<float>(s->h);
    if (!linear) {
        const std::uint8_t* p =
            texel(s, static_cast<int>(std::floor(fx)), static_cast<int>(std::floor(fy)));
        for (int i = 0; i < 4; ++i) out[i] = p[i];
        return;
    }
    fx -= 0.5f;
    fy -= 0.5f;
    int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    float ax = fx - static_cast<float>(x0), ay = fy - static_cast<float>(y0);
    const std::uint8_t* p00 = texel(s, x0, y0);
    const std::uint8_t* p10 = texel(s, x0 + 1, y0);
    const std::uint8_t* p01 = texel(s, x0, y0 + 1);
    const std::uint8_t* p11 = texel(s, x0 + 1, y0 + 1);
    // Weighted by alpha so transparent neighbours do not darken the edge.
    float w[4] = {(1 - ax) * (1 - ay) * p00[3], ax * (1 - ay) * p10[3], (1 - ax) * ay * p01[3],
                  ax * ay * p11[3]};
    float alpha = w[0] + w[1] + w[2] + w[3];
    out[3] = (1 - ax) * (1 - ay) * p00[3] + ax * (1 - ay) * p10[3] + (1 - ax) * ay * p01[3] +
             ax * ay * p11[3];
    for (int i = 0; i < 3; ++i)
        out[i] =
            alpha > 0 ? (w[0] * p00[i] + w[1] * p10[i] + w[2] * p01[i] + w[3] * p11[i]) / alpha : 0;
}

}  // namespace

void fillTexturedTriangles(SDL_Surface* image, SDL_Point origin, const SDL_Surface* pixels,
                           bool linear, const SDL_Vertex* vertices, std::size_t count) {
    // Coverage is decided in fixed point (1/256 pixel) so that two triangles sharing an
    // edge see exactly opposite edge values: no pixel is lost or filled twice.
    constexpr std::int64_t kSub = 256;
    for (std::size_t i = 0; i + 3 <= count; i += 3) {
        const SDL_Vertex* t = vertices + i;
        std::int64_t px[3], py[3];
        bool finite = true;
        for (int k = 0; k < 3; ++k) {
            finite &= std::isfinite(t[k].position.x) && std::isfinite(t[k].position.y) &&
                      std::fabs(t[k].position.x) < 1e6f && std::fabs(t[k].position.y) < 1e6f;
            px[k] = std::llround(static_cast<double>(t[k].position.x) * kSub);
            py[k] = std::llround(static_cast<double>(t[k].position.y) * kSub);
        }
        if (!finite) continue;
        const std::int64_t area =
            (px[1] - px[0]) * (py[2] - py[0]) - (px[2] - px[0]) * (py[1] - py[0]);
        if (area == 0) continue;
        const std::int64_t sign = area > 0 ? 1 : -1;
        // Edge k runs opposite vertex k; its value at a point, times sign, is >= 0 inside.
        const int from[3] = {1, 2, 0}, to[3] = {2, 0, 1};
        std::int64_t stepX[3], stepY[3], bias[3];
        for (int k = 0; k < 3; ++k) {
            std::int64_t dx = (px[to[k]] - px[from[k]]) * sign;
            std::int64_t dy = (py[to[k]] - py[from[k]]) * sign;
            stepX[k] = -dy;
            stepY[k] = dx;
            // Top and left edges own the pixel centres lying exactly on them.
            bool topLeft = (dy == 0 && dx > 0) || dy < 0;
            bias[k] = topLeft ? 0 : -1;
        }
        const float invArea = 1.0f / static_cast<float>(area * sign);
        const bool oneColor =
            sameColor(t[0].color, t[1].color) && sameColor(t[0].color, t[2].color);
        float minX = std::min({t[0].position.x, t[1].position.x, t[2].position.x});
        float maxX = std::max({t[0].position.x, t[1].position.x, t[2].position.x});
        float minY = std::min({t[0].position.y, t[1].position.y, t[2].position.y});
        float maxY = std::max({t[0].position.y, t[1].position.y, t[2].position.y});
        int x0 = std::max(origin.x, static_cast<int>(std::floor(minX)));
        int x1 = std::min(origin.x + image->w, static_cast<int>(std::ceil(maxX)));
        int y0 = std::max(origin.y, static_cast<int>(std::floor(minY)));
        int y1 = std::min(origin.y + image->h, static_cast<int>(std::ceil(maxY)));
        for (int y = y0; y < y1; ++y) {
            auto* row = static_cast<std::uint8_t*>(image->pixels) + (y - origin.y) * image->pitch;
            const std::int64_t cy = static_cast<std::int64_t>(y) * kSub + kSub / 2;
            const std::int64_t cx = static_cast<std::int64_t>(x0) * kSub + kSub / 2;
            std::int64_t e[3];
            for (int k = 0; k < 3; ++k)
                e[k] = stepX[k] * (cx - px[from[k]]) + stepY[k] * (cy - py[from[k]]);
            for (int x = x0; x < x1; ++x) {
                const bool inside =
                    e[0] + bias[0] >= 0 && e[1] + bias[1] >= 0 && e[2] + bias[2] >= 0;
                const std::int64_t e0 = e[0], e1 = e[1], e2 = e[2];
                for (int k = 0; k < 3; ++k) e[k] += stepX[k] * kSub;
                if (!inside) continue;
                const float w0 = static_cast<float>(e0) * invArea;
                const float w1 = static_cast<float>(e1) * invArea;
                const float w2 = static_cast<float>(e2) * invArea;
                float u = w0 * t[0].tex_coord.x + w1 * t[1].tex_coord.x + w2 * t[2].tex_coord.x;
                float v = w0 * t[0].tex_coord.y + w1 * t[1].tex_coord.y + w2 * t[2].tex_coord.y;
                float s[4];
                sample(pixels, linear, u, v, s);
                float col[4];
                if (oneColor) {
                    col[0] = t[0].color.r;
                    col[1] = t[0].color.g;
                    col[2] = t[0].color.b;
                    col[3] = t[0].color.a;
                } else {
                    col[0] = w0 * t[0].color.r + w1 * t[1].color.r + w2 * t[2].color.r;
                    col[1] = w0 * t[0].color.g + w1 * t[1].color.g + w2 * t[2].color.g;
                    col[2] = w0 * t[0].color.b + w1 * t[1].color.b + w2 * t[2].color.b;
                    col[3] = w0 * t[0].color.a + w1 * t[1].color.a + w2 * t[2].color.a;
                }
                std::uint8_t* out = row + (x - origin.x) * 4;
                for (int k = 0; k < 4; ++k) {
                    float value = s[k] * col[k] * (1.0f / 255.0f) + 0.5f;
                    out[k] = static_cast<std::uint8_t>(std::clamp(value, 0.0f, 255.0f));
                }
            }
        }
    }
}

namespace {

// Fills the triangles into an image over their bounds (within the clip) and blends it.
int blendFilled(const SoftwareDraw& d, const std::vector<SDL_Vertex>& tris) {
    if (tris.empty()) return 0;
    float minX = tris[0].position.x, maxX = minX, minY = tris[0].position.y, maxY = minY;
    for (const SDL_Vertex& v : tris) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y);
        maxY = std::max(maxY, v.position.y);
    }
    int x0 = std::max(d.clip.x, static_cast<int>(std::floor(minX)));
    int y0 = std::max(d.clip.y, static_cast<int>(std::floor(minY)));
    int x1 = std::min(d.clip.x + d.clip.w, static_cast<int>(std::ceil(maxX)));
    int y1 = std::min(d.clip.y + d.clip.h, static_cast<int>(std::ceil(maxY)));
    if (x1 <= x0 || y1 <= y0) return 0;
    SDL_Surface* image =
        SDL_CreateRGBSurfaceWithFormat(0, x1 - x0, y1 - y0, 32, SDL_PIXELFORMAT_RGBA32);
    if (!image) return 0;
    // Untouched pixels must leave the target as it is: transparent for blending and
    // adding, white for modulating.
    const bool modulate = d.mode == SDL_BLENDMODE_MOD;
    SDL_FillRect(image, nullptr, modulate ? 0xFFFFFFFFu : 0u);
    fillTexturedTriangles(image, SDL_Point{x0, y0}, d.pixels, d.linear, tris.data(), tris.size());
    int calls = 0;
    if (SDL_Texture* tex = SDL_CreateTextureFromSurface(d.renderer, image)) {
        // Replacing would wipe the image's empty corners; blend instead.
        SDL_SetTextureBlendMode(tex, d.mode == SDL_BLENDMODE_NONE ? SDL_BLENDMODE_BLEND : d.mode);
        SDL_Rect dst{x0, y0, x1 - x0, y1 - y0};
        SDL_RenderCopy(d.renderer, tex, nullptr, &dst);
        SDL_DestroyTexture(tex);
        calls = 1;
    }
    SDL_FreeSurface(image);
    return calls;
}

}  // namespace

int drawSoftwareTextured(const SoftwareDraw& d, const SDL_Vertex* vertices, std::size_t count,
                         std::vector<SDL_Vertex>& scratch) {
    int calls = 0;
    scratch.clear();
    auto flush = [&] {
        calls += blendFilled(d, scratch);
        scratch.clear();
    };
    SDL_SetTextureBlendMode(d.texture, d.mode);
    std::size_t i = 0;
    while (i + 3 <= count) {
        Copy copy;
        if (i + 6 <= count && asStraightCopy(vertices + i, d.pixels->w, d.pixels->h, copy)) {
            flush();
            SDL_SetTextureColorMod(d.texture, copy.color.r, copy.color.g, copy.color.b);
            SDL_SetTextureAlphaMod(d.texture, copy.color.a);
            SDL_RenderCopyExF(d.renderer, d.texture, &copy.src, &copy.dst, 0, nullptr,
                              static_cast<SDL_RendererFlip>(copy.flip));
            ++calls;
            i += 6;
            continue;
        }
        scratch.insert(scratch.end(), vertices + i, vertices + i + 3);
        i += 3;
    }
    flush();
    SDL_SetTextureColorMod(d.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(d.texture, 255);
    return calls;
}

int drawSoftwareUntextured(SDL_Renderer* renderer, SDL_BlendMode mode, const SDL_Vertex* vertices,
                           std::size_t count, std::vector<SDL_Vertex>& scratch) {
    int calls = 0;
    scratch.clear();
    auto flush = [&] {
        if (scratch.empty()) return;
        SDL_RenderGeometry(renderer, nullptr, scratch.data(), static_cast<int>(scratch.size()),
                           nullptr, 0);
        ++calls;
        scratch.clear();
    };
    SDL_SetRenderDrawBlendMode(renderer, mode);
    std::size_t i = 0;
    while (i + 3 <= count) {
        SDL_FRect rect;
        SDL_Color color;
        if (i + 6 <= count && asSolidRect(vertices + i, rect, color)) {
            flush();
            SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
            SDL_RenderFillRectF(renderer, &rect);
            ++calls;
            i += 6;
            continue;
        }
        scratch.insert(scratch.end(), vertices + i, vertices + i + 3);
        i += 3;
    }
    flush();
    return calls;
}

}  // namespace engine
