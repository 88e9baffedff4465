// A glyph draws only its own rectangle of the page, however the label is scaled or turned:
// a filtered sample at its edge must not pick up the glyph packed next to it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "LabelTestSupport.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Surface.h"
#include "engine/text/LabelBMFont.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// "A" is red and packed with no gap against a green "B" to its right; everything else in
// the page (below and around them) is blue.
class LabelBMFontSamplingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps two test runs going at once from writing into, or
        // deleting, each other's directory.
        root = fs::temp_directory_path() / ("pavix-bmfont-edges-" + std::to_string(::getpid()));
        fs::create_directories(root / "fonts");
        std::ofstream(root / "fonts/tight.fnt")
            << "info face=\"Tight\" size=20 padding=0,0,0,0 spacing=0,0\n"
               "common lineHeight=20 base=16 scaleW=32 scaleH=32 pages=1 packed=0\n"
               "page id=0 file=\"tight.png\"\n"
               "chars count=2\n"
               "char id=65 x=0 y=0 width=10 height=14 xoffset=0 yoffset=2 xadvance=10 page=0\n"
               "char id=66 x=10 y=0 width=10 height=14 xoffset=0 yoffset=2 xadvance=10 page=0\n";
        SurfacePtr page = createRGBASurface(32, 32);
        ASSERT_TRUE(page);
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                // Blue is the default, so the rows below the glyphs are foreign too: a sample past
                // the bottom of "A" shows up as blue, one past its right edge as green.
                Color4B c{0, 0, 255, 255};
                if (y < 14 && x < 10) c = Color4B{255, 0, 0, 255};
                if (y < 14 && x >= 10 && x < 20) c = Color4B{0, 255, 0, 255};
                setSurfacePixel(page.get(), x, y, c);
            }
        }
        ASSERT_TRUE(savePNG(page.get(), (root / "fonts/tight.png").string()));
        // The roots belong to a shared FileUtils instance, so they are kept here before being
        // replaced and put back in TearDown.
        savedRoots = FileUtils::getInstance().getResourceRoots();
        FileUtils::getInstance().setResourceRoots({root.string()});
    }
    void TearDown() override {
        FileUtils::getInstance().setResourceRoots(savedRoots);
        // The font cache is static and outlives the fixture, so it is emptied before the files it
        // was loaded from go away.
        BMFontConfiguration::purgeCache();
        fs::remove_all(root);
    }

    fs::path root;
    std::vector<std::string> savedRoots;
};

// One placement of the label; the test applies all three values to the same label before drawing a
// frame, so nothing carries over from the pose before.
struct Pose {
    const char* name;
    float scale;
    float rotation;
    Vec2 position;
};

TEST_F(LabelBMFontSamplingTest, GlyphsNeverShowTheirNeighboursInThePage) {
    // The text uses only "A", so green in a frame can come only from sampling outside its
    // rectangle.
    auto label = LabelBMFont::create("AA", "fonts/tight.fnt");
    ASSERT_TRUE(label);
    ASSERT_EQ(label->getGlyphQuads().size(), 2u);
    // Fractional scales and positions, and the turns, put glyph edges between pixel centres, where
    // a filtered sample would reach across the border of the rectangle.
    const Pose poses[] = {
        {"as is", 1, 0, {40, 30}},
        {"enlarged", 2.37f, 0, {40.3f, 30.6f}},
        {"reduced", 0.62f, 0, {40.45f, 30.2f}},
        {"turned", 1.8f, 27, {40, 30}},
        {"turned and reduced", 0.8f, -61, {40.7f, 30.3f}},
    };
    for (const Pose& pose : poses) {
        label->setScale(pose.scale);
        label->setRotation(pose.rotation);
        label->setPosition(pose.position);
        auto r = labeltest::drawAlone(label.get(), 80, 60);
        ASSERT_TRUE(r);
        SurfacePtr frame = r->readPixels();
        ASSERT_TRUE(frame);
        int red = 0, foreign = 0;
        for (int y = 0; y < frame->h; ++y) {
            for (int x = 0; x < frame->w; ++x) {
                Color4B p = getSurfacePixel(frame.get(), x, y);
                // drawAlone clears to opaque black, so blending at a glyph's edge only dims the
                // red. Even the faintest green or blue therefore has to come from the page around
                // "A".
                if (p.g > 0 || p.b > 0) ++foreign;
                if (p.r > 200) ++red;
            }
        }
        EXPECT_EQ(foreign, 0) << pose.name;
        // This keeps an empty frame from passing. Two glyphs of 10 x 14 cover 280 pixels times the
        // scale squared, and 30% is allowed for dimmed edges: at 0.62 that is 107.6 pixels, so
        // more than 75 must be red.
        EXPECT_GT(red, static_cast<int>(2 * 10 * 14 * pose.scale * pose.scale * 0.7f)) << pose.name;
    }
}

}  // namespace
