// Exact textured drawing on SDL's software renderer.
#include "engine/render/SoftwareGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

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
    SDL_Rect dst;  // may be empty: the quad covers no pixel centre
    int flip;
    SDL_Color color;
};

// The pixels an axis-aligned rectangle [x0, x1) x [y0, y1) covers, by the triangle filler's
// rule (a pixel belongs to the shape holding its centre, left and top edges included). SDL
// truncates a float rectangle's corner and size separately, which leaves a one-pixel seam
// between rectangles that share an edge; snapped edges meet exactly.
SDL_Rect snappedRect(float x0, float y0, float x1, float y1) {
    auto edge = [](float v) { return static_cast<int>(std::ceil(v - 0.5f)); };
    int ix0 = edge(x0), iy0 = edge(y0), ix1 = edge(x1), iy1 = edge(y1);
    return SDL_Rect{ix0, iy0, std::max(0, ix1 - ix0), std::max(0, iy1 - iy0)};
}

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
    out.dst = snappedRect(x0, y0, x1, y1);
    out.flip = (uAtX0 > uAtX1 ? SDL_FLIP_HORIZONTAL : 0) | (vAtY0 > vAtY1 ? SDL_FLIP_VERTICAL : 0);
    out.color = corners[0].color;
    return true;
}

// The texels a triangle may read: the rectangle its texture coordinates span. A quad's
// triangles each span the whole quad, so a glyph or sheet frame never samples the picture
// next to it in the page, as SDL's own scaled copy does not.
struct TexelBounds {
    int x0, y0, x1, y1;  // inclusive
};

TexelBounds texelBoundsOf(const SDL_Surface* s, const SDL_Vertex* t) {
    const float u0 = std::min({t[0].tex_coord.x, t[1].tex_coord.x, t[2].tex_coord.x});
    const float u1 = std::max({t[0].tex_coord.x, t[1].tex_coord.x, t[2].tex_coord.x});
    const float v0 = std::min({t[0].tex_coord.y, t[1].tex_coord.y, t[2].tex_coord.y});
    const float v1 = std::max({t[0].tex_coord.y, t[1].tex_coord.y, t[2].tex_coord.y});
    // Coordinates on a texel boundary come out of a division: allow for its rounding.
    constexpr float kSlack = 1e-3f;
    auto first = [](float uv, int size) {
        return std::clamp(static_cast<int>(std::floor(uv * static_cast<float>(size) + kSlack)), 0,
                          size - 1);
    };
    auto last = [](float uv, int size) {
        return std::clamp(static_cast<int>(std::ceil(uv * static_cast<float>(size) - kSlack)) - 1,
                          0, size - 1);
    };
    TexelBounds b{first(u0, s->w), first(v0, s->h), last(u1, s->w), last(v1, s->h)};
    b.x1 = std::max(b.x1, b.x0);
    b.y1 = std::max(b.y1, b.y0);
    return b;
}

const std::uint8_t* texel(const SDL_Surface* s, const TexelBounds& b, int x, int y) {
    x = std::clamp(x, b.x0, b.x1);
    y = std::clamp(y, b.y0, b.y1);
    return static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
}

void sample(const SDL_Surface* s, const TexelBounds& b, bool linear, float u, float v,
            float out[4]) {
    float fx = u * static_cast<float>(s->w), fy = v * static_cast<float>(s->h);
    if (!linear) {
        const std::uint8_t* p =
            texel(s, b, static_cast<int>(std::floor(fx)), static_cast<int>(std::floor(fy)));
        for (int i = 0; i < 4; ++i) out[i] = p[i];
        return;
    }
    fx -= 0.5f;
    fy -= 0.5f;
    int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    float ax = fx - static_cast<float>(x0), ay = fy - static_cast<float>(y0);
    const std::uint8_t* p00 = texel(s, b, x0, y0);
    const std::uint8_t* p10 = texel(s, b, x0 + 1, y0);
    const std::uint8_t* p01 = texel(s, b, x0, y0 + 1);
    const std::uint8_t* p11 = texel(s, b, x0 + 1, y0 + 1);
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
        const TexelBounds bounds = texelBoundsOf(pixels, t);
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
                sample(pixels, bounds, linear, u, v, s);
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

// Two triangles covering an axis-aligned rectangle, any colours (snapped; may be empty).
bool asColorRect(const SDL_Vertex* t, SDL_Rect& rect) {
    float x0 = t[0].position.x, x1 = x0, y0 = t[0].position.y, y1 = y0;
    for (int i = 0; i < 6; ++i) {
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
    rect = snappedRect(x0, y0, x1, y1);
    return true;
}

SDL_Rect intersection(const SDL_Rect& a, const SDL_Rect& b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The colour of a triangle as a function of position: value = base + dx * x + dy * y for
// each of r, g, b, a.
struct ColorPlane {
    float base[4], dx[4], dy[4];
    // Edge through vertices 1 and 2 (the one a quad's triangles share): >= 0 on vertex 0's side.
    float ex, ey, e0;
};

ColorPlane planeOf(const SDL_Vertex* t) {
    ColorPlane p{};
    const float x0 = t[0].position.x, y0 = t[0].position.y;
    const float ax = t[1].position.x - x0, ay = t[1].position.y - y0;
    const float bx = t[2].position.x - x0, by = t[2].position.y - y0;
    const float det = ax * by - bx * ay;
    auto channel = [](const SDL_Color& c, int k) {
        return static_cast<float>(k == 0 ? c.r : k == 1 ? c.g : k == 2 ? c.b : c.a);
    };
    for (int k = 0; k < 4; ++k) {
        const float c0 = channel(t[0].color, k);
        const float c1 = channel(t[1].color, k) - c0, c2 = channel(t[2].color, k) - c0;
        p.dx[k] = det != 0 ? (c1 * by - c2 * ay) / det : 0;
        p.dy[k] = det != 0 ? (c2 * ax - c1 * bx) / det : 0;
        p.base[k] = c0 - p.dx[k] * x0 - p.dy[k] * y0;
    }
    const float sx = t[2].position.x - t[1].position.x, sy = t[2].position.y - t[1].position.y;
    p.ex = -sy;
    p.ey = sx;
    p.e0 = -(p.ex * t[1].position.x + p.ey * t[1].position.y);
    if (p.ex * x0 + p.ey * y0 + p.e0 < 0) {
        p.ex = -p.ex;
        p.ey = -p.ey;
        p.e0 = -p.e0;
    }
    return p;
}

unsigned mul255(unsigned a, unsigned b) {
    return a * b / 255;
}

// Straight colour over the pixel, as SDL's own blended rectangle fill does it: the
// colour is premultiplied first (`pre`), the target keeps 255 - alpha of itself. Whole
// pixels are read and written at once (bytes r, g, b, a in memory order).
inline void blendPixel(std::uint8_t* px, const unsigned pre[3], unsigned a) {
    std::uint32_t d;
    std::memcpy(&d, px, 4);
    const unsigned inva = 255 - a;
    const std::uint32_t out =
        (mul255(inva, d & 0xFF) + pre[0]) | ((mul255(inva, (d >> 8) & 0xFF) + pre[1]) << 8) |
        ((mul255(inva, (d >> 16) & 0xFF) + pre[2]) << 16) | ((mul255(inva, d >> 24) + a) << 24);
    std::memcpy(px, &out, 4);
}

// A run of pixels whose colour steps linearly along the row (16.16 fixed point).
void gradientRun(std::uint8_t* px, int n, const std::int32_t start[4], const std::int32_t step[4],
                 bool replace) {
    std::int32_t r = start[0], g = start[1], b = start[2], a = start[3];
    auto byte = [](std::int32_t v) {
        return static_cast<unsigned>(std::clamp((v + 0x8000) >> 16, 0, 255));
    };
    for (int i = 0; i < n; ++i, px += 4) {
        const unsigned cr = byte(r), cg = byte(g), cb = byte(b), ca = byte(a);
        r += step[0];
        g += step[1];
        b += step[2];
        a += step[3];
        if (replace) {
            const std::uint32_t out = cr | (cg << 8) | (cb << 16) | (ca << 24);
            std::memcpy(px, &out, 4);
        } else {
            const unsigned pre[3] = {mul255(cr, ca), mul255(cg, ca), mul255(cb, ca)};
            blendPixel(px, pre, ca);
        }
    }
}

// Fills `area` with the gradient of the two triangles: each pixel centre takes the colour
// of the triangle that holds it. Along a row the shared edge splits the pixels into two
// runs, one for each triangle.
void gradientArea(SDL_Surface* pixels, const SDL_Rect& area, const SDL_Vertex* t, bool replace) {
    // The first triangle's corner that the second lacks goes first: the other two are the
    // shared diagonal.
    int own = 0;
    for (int k = 0; k < 3; ++k) {
        bool shared = false;
        for (int m = 3; m < 6; ++m) shared |= samePoint(t[k].position, t[m].position);
        if (!shared) own = k;
    }
    const SDL_Vertex first3[3] = {t[own], t[(own + 1) % 3], t[(own + 2) % 3]};
    const ColorPlane planes[2] = {planeOf(first3), planeOf(t + 3)};
    const ColorPlane& first = planes[0];
    for (int y = area.y; y < area.y + area.h; ++y) {
        auto* row = static_cast<std::uint8_t*>(pixels->pixels) + y * pixels->pitch;
        const float cy = static_cast<float>(y) + 0.5f;
        const float edgeAtRow = first.ey * cy + first.e0;
        int split = area.x + area.w;
        bool firstOnLeft = edgeAtRow >= 0;
        if (first.ex != 0) {
            // The first pixel centre past the edge's zero.
            const float crossing = -edgeAtRow / first.ex - 0.5f;
            split = std::clamp(static_cast<int>(std::ceil(crossing)), area.x, area.x + area.w);
            firstOnLeft = first.ex < 0;
        }
        const ColorPlane* left = firstOnLeft ? &planes[0] : &planes[1];
        const ColorPlane* right = firstOnLeft ? &planes[1] : &planes[0];
        const std::pair<int, int> spans[2] = {{area.x, split}, {split, area.x + area.w}};
        for (int r = 0; r < 2; ++r) {
            const auto [x0, x1] = spans[r];
            if (x1 <= x0) continue;
            const ColorPlane& p = r == 0 ? *left : *right;
            const float cx = static_cast<float>(x0) + 0.5f;
            std::int32_t start[4], step[4];
            for (int k = 0; k < 4; ++k) {
                start[k] = static_cast<std::int32_t>(
                    std::lround((p.base[k] + p.dx[k] * cx + p.dy[k] * cy) * 65536.0f));
                step[k] = static_cast<std::int32_t>(std::lround(p.dx[k] * 65536.0f));
            }
            gradientRun(row + x0 * 4, x1 - x0, start, step, replace);
        }
    }
}

bool isOneColor(const SDL_Vertex* t) {
    for (int i = 1; i < 6; ++i)
        if (!sameColor(t[i].color, t[0].color)) return false;
    return true;
}

// Whether the CPU should draw the rectangle straight into the frame's pixels: where SDL
// is slow, a translucent colour (its blended fill has no fast path for this pixel format)
// and any gradient (its triangle filler).
bool goesIntoFrame(const SoftwareFrame& frame, SDL_BlendMode mode, const SDL_Vertex* t,
                   bool oneColor) {
    if (!frame.pixels || frame.pixels->format->format != SDL_PIXELFORMAT_RGBA32) return false;
    if (oneColor) return mode == SDL_BLENDMODE_BLEND && t[0].color.a < 255;
    return mode == SDL_BLENDMODE_BLEND || mode == SDL_BLENDMODE_NONE;
}

void drawIntoFrame(SDL_Renderer* renderer, const SoftwareFrame& frame, SDL_BlendMode mode,
                   const SDL_Vertex* t, bool oneColor, const SDL_Rect& rect) {
    const SDL_Rect area = intersection(intersection(rect, frame.clip),
                                       SDL_Rect{0, 0, frame.pixels->w, frame.pixels->h});
    if (area.w == 0 || area.h == 0 || (oneColor && t[0].color.a == 0)) return;
    SDL_RenderFlush(renderer);  // what was queued before lies underneath
    if (!oneColor) {
        gradientArea(frame.pixels, area, t, mode == SDL_BLENDMODE_NONE);
        return;
    }
    const SDL_Color c = t[0].color;
    const unsigned pre[3] = {mul255(c.r, c.a), mul255(c.g, c.a), mul255(c.b, c.a)};
    for (int y = area.y; y < area.y + area.h; ++y) {
        auto* px =
            static_cast<std::uint8_t*>(frame.pixels->pixels) + y * frame.pixels->pitch + area.x * 4;
        // Byte by byte: the compiler turns this loop into vector code.
        const unsigned inva = 255u - c.a;
        for (int x = 0; x < area.w; ++x, px += 4) {
            for (int k = 0; k < 3; ++k)
                px[k] = static_cast<std::uint8_t>(mul255(inva, px[k]) + pre[k]);
            px[3] = static_cast<std::uint8_t>(mul255(inva, px[3]) + c.a);
        }
    }
}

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
            i += 6;
            if (copy.dst.w == 0 || copy.dst.h == 0) continue;
            flush();
            SDL_SetTextureColorMod(d.texture, copy.color.r, copy.color.g, copy.color.b);
            SDL_SetTextureAlphaMod(d.texture, copy.color.a);
            SDL_RenderCopyEx(d.renderer, d.texture, &copy.src, &copy.dst, 0, nullptr,
                             static_cast<SDL_RendererFlip>(copy.flip));
            ++calls;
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
                           std::size_t count, std::vector<SDL_Vertex>& scratch,
                           const SoftwareFrame& frame) {
    int calls = 0;
    scratch.clear();
    auto flush = [&] {
        if (scratch.empty()) return;
        SDL_SetRenderDrawBlendMode(renderer, mode);
        SDL_RenderGeometry(renderer, nullptr, scratch.data(), static_cast<int>(scratch.size()),
                           nullptr, 0);
        ++calls;
        scratch.clear();
    };
    std::size_t i = 0;
    while (i + 3 <= count) {
        const SDL_Vertex* quad = vertices + i;
        SDL_Rect rect;
        if (i + 6 <= count && asColorRect(quad, rect)) {
            const bool oneColor = isOneColor(quad);
            const bool direct = goesIntoFrame(frame, mode, quad, oneColor);
            if (direct || oneColor) {
                flush();
                i += 6;
                if (rect.w == 0 || rect.h == 0) continue;
                if (direct) {
                    drawIntoFrame(renderer, frame, mode, quad, oneColor, rect);
                } else {
                    // Blending an opaque colour replaces, and SDL's plain fill is the faster.
                    const SDL_Color c = quad[0].color;
                    const bool opaque = mode == SDL_BLENDMODE_BLEND && c.a == 255;
                    SDL_SetRenderDrawBlendMode(renderer, opaque ? SDL_BLENDMODE_NONE : mode);
                    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
                    SDL_RenderFillRect(renderer, &rect);
                }
                ++calls;
                continue;
            }
        }
        scratch.insert(scratch.end(), vertices + i, vertices + i + 3);
        i += 3;
    }
    flush();
    return calls;
}

}  // namespace engine
