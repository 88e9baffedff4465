// The software backend's own triangle filler: shared edges leave no holes, and texture
// coordinates land on whole texels. Rectangles blended straight into the frame's pixels
// come out as SDL would draw them.
#include "engine/render/SoftwareGeometry.h"

#include <gtest/gtest.h>

#include "engine/render/Surface.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

using namespace engine;

namespace {

SDL_Vertex vertex(float x, float y, float u, float v) {
    SDL_Vertex q;
    q.position = SDL_FPoint{x, y};
    q.color = SDL_Color{255, 255, 255, 255};
    q.tex_coord = SDL_FPoint{u, v};
    return q;
}

TEST(SoftwareGeometryTest, FanAroundAnOddCentreCoversTheSquareExactly) {
    SurfacePtr white = createRGBASurface(1, 1);
    fillSurface(white.get(), Color4B{255, 255, 255, 255});
    SurfacePtr image = createRGBASurface(16, 16);
    const SDL_FPoint c{7.31f, 9.17f};
    const SDL_FPoint corners[4] = {{2, 2}, {14, 2}, {14, 14}, {2, 14}};
    std::vector<SDL_Vertex> tris;
    for (int k = 0; k < 4; ++k) {
        SDL_FPoint a = corners[k], b = corners[(k + 1) % 4];
        // Alternate the winding: the filler must not care.
        if (k % 2) std::swap(a, b);
        tris.push_back(vertex(c.x, c.y, 0.5f, 0.5f));
        tris.push_back(vertex(a.x, a.y, 0.5f, 0.5f));
        tris.push_back(vertex(b.x, b.y, 0.5f, 0.5f));
    }
    fillTexturedTriangles(image.get(), SDL_Point{0, 0}, white.get(), false, tris.data(),
                          tris.size());
    int holes = 0, spills = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            bool inside = x >= 2 && x < 14 && y >= 2 && y < 14;
            std::uint8_t a = getSurfacePixel(image.get(), x, y).a;
            if (inside && a != 255) ++holes;
            if (!inside && a != 0) ++spills;
        }
    EXPECT_EQ(holes, 0);
    EXPECT_EQ(spills, 0);
}

TEST(SoftwareGeometryTest, QuarterTurnedMappingHitsEveryTexelOnce) {
    // A 4 x 1 strip of texels 0..3 (in red) mapped a quarter turn onto a 1 x 4 column,
    // scaled by 3: each texel must fill three pixels, none lost at the far end.
    SurfacePtr strip = createRGBASurface(4, 1);
    for (int x = 0; x < 4; ++x)
        setSurfacePixel(strip.get(), x, 0, Color4B{static_cast<std::uint8_t>(x * 10), 0, 0, 255});
    SurfacePtr image = createRGBASurface(3, 12);
    SDL_Vertex tl = vertex(0, 0, 0, 0), tr = vertex(3, 0, 0, 1), bl = vertex(0, 12, 1, 0),
               br = vertex(3, 12, 1, 1);
    SDL_Vertex tris[6] = {bl, br, tl, tl, br, tr};
    fillTexturedTriangles(image.get(), SDL_Point{0, 0}, strip.get(), false, tris, 6);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(getSurfacePixel(image.get(), x, y).r, (y / 3) * 10) << x << "," << y;
}

// A frame with something under the rectangle: colours and alphas that vary per pixel.
SurfacePtr patternedFrame() {
    SurfacePtr s = createRGBASurface(40, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            setSurfacePixel(
                s.get(), x, y,
                Color4B{static_cast<std::uint8_t>(x * 6), static_cast<std::uint8_t>(y * 8),
                        static_cast<std::uint8_t>(255 - x * 3),
                        static_cast<std::uint8_t>(x + y < 8 ? 0 : 90 + x * 4)});
    return s;
}

struct RectCase {
    const char* name;
    SDL_BlendMode mode;
    SDL_Color corners[4];  // top-left, top-right, bottom-left, bottom-right
    SDL_Rect clip;
    bool otherDiagonal = false;  // split from bottom-left to top-right
};

bool sameColor(SDL_Color a, SDL_Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Draws the case's rectangle into the frame's pixels directly, and with SDL's own calls
// (its rectangle fill for one colour, its triangle filler for a gradient), and compares.
// One colour matches SDL exactly. A gradient matches to within SDL's rounding (its filler
// runs about a pixel behind along the gradient); at the rim the direct drawing keeps to
// the pixel-centre rule of fills and copies, where SDL's filler takes a row or column more.
TEST(SoftwareGeometryTest, RectanglesBlendedIntoTheFrameMatchSDLsOwnDrawing) {
    const SDL_Color dim{10, 20, 30, 160};
    const SDL_Color faint{250, 240, 7, 1};
    const SDL_Color nearly{200, 90, 40, 254};
    const RectCase cases[] = {
        {"dimming", SDL_BLENDMODE_BLEND, {dim, dim, dim, dim}, {0, 0, 40, 30}},
        {"faint", SDL_BLENDMODE_BLEND, {faint, faint, faint, faint}, {0, 0, 40, 30}},
        {"clipped", SDL_BLENDMODE_BLEND, {nearly, nearly, nearly, nearly}, {9, 4, 13, 11}},
        {"vertical gradient",
         SDL_BLENDMODE_BLEND,
         {{24, 38, 82, 255}, {24, 38, 82, 255}, {92, 40, 110, 120}, {92, 40, 110, 120}},
         {0, 0, 40, 30}},
        {"diagonal gradient",
         SDL_BLENDMODE_BLEND,
         {{0, 0, 0, 255}, {128, 100, 64, 190}, {128, 100, 64, 190}, {255, 200, 128, 128}},
         {5, 3, 30, 20}},
        {"replacing gradient",
         SDL_BLENDMODE_NONE,
         {{255, 0, 0, 0}, {0, 255, 0, 85}, {0, 0, 255, 170}, {0, 0, 0, 255}},
         {0, 0, 40, 30}},
        {"split the other way",
         SDL_BLENDMODE_BLEND,
         {{255, 0, 0, 40}, {0, 255, 0, 200}, {0, 0, 255, 120}, {0, 0, 0, 255}},
         {0, 0, 40, 30},
         true},
    };
    const float x0 = 3.4f, y0 = 2.7f, x1 = 35.6f, y1 = 26.2f;
    for (const RectCase& c : cases) {
        SDL_Vertex tl{{x0, y0}, c.corners[0], {0, 0}}, tr{{x1, y0}, c.corners[1], {0, 0}},
            bl{{x0, y1}, c.corners[2], {0, 0}}, br{{x1, y1}, c.corners[3], {0, 0}};
        SDL_Vertex quad[6] = {bl, br, tl, tl, br, tr};
        if (c.otherDiagonal) {
            const SDL_Vertex other[6] = {bl, tr, tl, bl, br, tr};
            std::copy(other, other + 6, quad);
        }
        const bool oneColor = sameColor(c.corners[0], c.corners[1]) &&
                              sameColor(c.corners[0], c.corners[2]) &&
                              sameColor(c.corners[0], c.corners[3]);
        std::vector<SDL_Vertex> scratch;

        SurfacePtr direct = patternedFrame();
        SDL_Renderer* r1 = SDL_CreateSoftwareRenderer(direct.get());
        ASSERT_TRUE(r1);
        EXPECT_EQ(drawSoftwareUntextured(r1, c.mode, quad, 6, scratch,
                                         SoftwareFrame{direct.get(), c.clip}),
                  1);
        SDL_RenderFlush(r1);
        SDL_DestroyRenderer(r1);

        SurfacePtr bySDL = patternedFrame();
        SDL_Renderer* r2 = SDL_CreateSoftwareRenderer(bySDL.get());
        ASSERT_TRUE(r2);
        SDL_RenderSetClipRect(r2, &c.clip);
        SDL_SetRenderDrawBlendMode(r2, c.mode);
        if (oneColor) {
            SDL_SetRenderDrawColor(r2, c.corners[0].r, c.corners[0].g, c.corners[0].b,
                                   c.corners[0].a);
            const SDL_Rect pixels{3, 3, 33, 23};  // the centres inside [3.4, 35.6) x [2.7, 26.2)
            SDL_RenderFillRect(r2, &pixels);
        } else {
            SDL_RenderGeometry(r2, nullptr, quad, 6, nullptr, 0);
        }
        SDL_RenderFlush(r2);
        SDL_DestroyRenderer(r2);

        int step = 0;  // the most a channel changes from one pixel to the next
        for (int k = 0; k < 4; ++k) {
            auto ch = [k](SDL_Color col) {
                return k == 0 ? col.r : k == 1 ? col.g : k == 2 ? col.b : col.a;
            };
            const int across = std::abs(ch(c.corners[1]) - ch(c.corners[0]));
            const int down = std::abs(ch(c.corners[2]) - ch(c.corners[0]));
            step = std::max(step, static_cast<int>(across / (x1 - x0) + down / (y1 - y0)) + 1);
        }
        const int tolerance = oneColor ? 0 : 2 + step;
        SurfacePtr before = patternedFrame();
        int differing = 0, wrongCoverage = 0, changed = 0;
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 40; ++x) {
                const Color4B a = getSurfacePixel(direct.get(), x, y);
                const Color4B b = getSurfacePixel(bySDL.get(), x, y);
                const Color4B o = getSurfacePixel(before.get(), x, y);
                const bool touched = a.r != o.r || a.g != o.g || a.b != o.b || a.a != o.a;
                changed += touched;
                const float cx = x + 0.5f, cy = y + 0.5f;
                const bool inClip = x >= c.clip.x && x < c.clip.x + c.clip.w && y >= c.clip.y &&
                                    y < c.clip.y + c.clip.h;
                if ((!inClip || cx < x0 || cx >= x1 || cy < y0 || cy >= y1) && touched)
                    ++wrongCoverage;
                const bool rim = x == 3 || x == 35 || y == 2 || y == 3 || y == 25 || y == 26;
                if (!oneColor && rim) continue;
                auto far = [tolerance](int p, int q) { return std::abs(p - q) > tolerance; };
                if (far(a.r, b.r) || far(a.g, b.g) || far(a.b, b.b) || far(a.a, b.a)) ++differing;
            }
        }
        EXPECT_EQ(differing, 0) << c.name;
        EXPECT_EQ(wrongCoverage, 0) << c.name;
        EXPECT_GT(changed, 0) << c.name;
    }
}

}  // namespace
