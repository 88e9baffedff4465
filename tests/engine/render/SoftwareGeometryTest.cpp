// The software backend's own triangle filler: shared edges leave no holes, and texture
// coordinates land on whole texels.
#include "engine/render/SoftwareGeometry.h"

#include <gtest/gtest.h>

#include "engine/render/Surface.h"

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

}  // namespace
