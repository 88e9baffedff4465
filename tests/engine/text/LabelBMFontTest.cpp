/*
 * Checks bitmap-font labels from loading to pixels: each test creates a label from a font file in
 * a temporary resource root, then looks at its size, its glyph quads, the captured log or a frame
 * drawn off screen. The page image is generated in the set-up, so exact pixel counts can be
 * expected. Resource roots and the font cache are shared by the whole process, so the tear-down
 * restores the one and empties the other before the directory is deleted.
 */
#include "engine/text/LabelBMFont.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "LabelTestSupport.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Surface.h"
#include "support/CapturedLogTest.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// The fixture font in a resource root of its own, with its page made here: every glyph
// rectangle opaque white, everything else transparent.
class LabelBMFontTest : public testsupport::CapturedLogTest {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("pavix-bmfont-" + std::to_string(::getpid()));
        fs::create_directories(root / "fonts");
        // Overwriting lets the copy succeed when a directory of the same name was left behind by
        // an earlier run.
        fs::copy_file(fs::path(PAVIX_TEST_FIXTURES) / "text/test.fnt", root / "fonts/test.fnt",
                      fs::copy_options::overwrite_existing);
        SurfacePtr page = createRGBASurface(64, 32);
        ASSERT_TRUE(page);
        // Each entry is x, y, width, height in page pixels, and the loops below fill it up to but
        // not including x + width and y + height. The rectangles have to agree with those in
        // test.fnt, or glyphs would draw transparent parts of the page.
        const int rects[][4] = {{0, 0, 10, 14}, {10, 0, 10, 14}, {20, 0, 16, 16}, {36, 0, 8, 18}};
        for (const auto& r : rects) {
            for (int y = r[1]; y < r[1] + r[3]; ++y) {
                for (int x = r[0]; x < r[0] + r[2]; ++x)
                    setSurfacePixel(page.get(), x, y, {255, 255, 255, 255});
            }
        }
        ASSERT_TRUE(savePNG(page.get(), (root / "fonts/page.png").string()));
        savedRoots = FileUtils::getInstance().getResourceRoots();
        FileUtils::getInstance().setResourceRoots({root.string()});
        // The base set-up runs last and its tear-down first, so log capture nests inside the
        // change of resource roots.
        CapturedLogTest::SetUp();
    }
    void TearDown() override {
        CapturedLogTest::TearDown();
        FileUtils::getInstance().setResourceRoots(savedRoots);
        BMFontConfiguration::purgeCache();
        fs::remove_all(root);
    }
    // Counts occurrences of the needle, which equals the number of lines as long as a message
    // contains it once.
    int countLines(const std::string& needle) const {
        int n = 0;
        for (size_t p = log.find(needle); p != std::string::npos; p = log.find(needle, p + 1)) ++n;
        return n;
    }

    fs::path root;
    std::vector<std::string> savedRoots;
};

TEST_F(LabelBMFontTest, DrawsEachGlyphFromThePageInTheLabelColour) {
    auto label = LabelBMFont::create("AV", "fonts/test.fnt");
    ASSERT_TRUE(label);
    ASSERT_NE(label->getConfiguration(), nullptr);
    EXPECT_EQ(label->getContentSize(), Size(21, 20));  // 12 - 2 + 11 wide, one line tall
    label->setAnchorPoint(Vec2(0, 0));
    // With its anchor at the bottom left and y at 0, the 20-unit-tall label fills the 20-pixel
    // frame exactly, so label rows and frame rows are the same.
    label->setPosition(5, 0);
    label->setColor(Color3B::GREEN);

    auto r = labeltest::drawAlone(label.get(), 40, 20);
    ASSERT_TRUE(r);
    // A covers x 6..16 and V (kerned) x 15..25, rows 2..16 from the label's top.
    EXPECT_EQ(labeltest::countPixels(*r, 0, 0, 40, 20, Color3B::GREEN), (25 - 6) * 14);
    // The tight box holds as many green pixels as the whole frame, so none lie outside it. The
    // count is 19 x 14 = 266 rather than 2 x 140, because kerning makes the glyphs share column
    // 15.
    EXPECT_EQ(labeltest::countPixels(*r, 6, 2, 25, 16, Color3B::GREEN), (25 - 6) * 14);

    label->setOpacity(0);
    auto hidden = labeltest::drawAlone(label.get(), 40, 20);
    EXPECT_EQ(labeltest::countPixels(*hidden, 0, 0, 40, 20, Color3B::GREEN), 0);
}

TEST_F(LabelBMFontTest, SetStringWidthAndAlignmentRelayout) {
    auto label = LabelBMFont::create("A", "fonts/test.fnt");
    EXPECT_EQ(label->getContentSize(), Size(12, 20));
    label->setString("AA AAA");
    // Five glyphs advance 12 each, which leaves 6 for the space: 60 + 6 = 66.
    EXPECT_EQ(label->getContentSize(), Size(66, 20));
    label->setWidth(40);
    EXPECT_EQ(label->getLineCount(), 2);
    // The 66 units do not fit in 40, so the text breaks at the space into lines of 24 and 36. The
    // box takes the set width, not that of the longer line, and two lines of 20 make it 40 tall.
    EXPECT_EQ(label->getContentSize(), Size(40, 40));
    label->setAlignment(TextHAlignment::CENTER);
    ASSERT_EQ(label->getGlyphQuads().size(), 5u);
    // The first line is 24 wide in a box of 40, so centring moves it by 8, and the glyph's own x
    // offset of 1 puts the quad at 9. The space has no quad, hence five for six characters.
    EXPECT_FLOAT_EQ(label->getGlyphQuads()[0].dest.origin.x, (40 - 24) / 2.0f + 1);
}

TEST_F(LabelBMFontTest, UnknownGlyphsAreSkippedWithOneLogLinePerLabel) {
    auto label = LabelBMFont::create("AxA", "fonts/test.fnt");
    // A skipped character takes up no advance either: only the two "A"s count, 2 x 12.
    EXPECT_EQ(label->getContentSize().width, 24);
    label->setString("yAz");
    label->setString("A?");
    // Four different unknown characters over three strings still log once, so the limit holds for
    // the label's lifetime and not per string or per character.
    EXPECT_EQ(countLines("no glyph"), 1);
    EXPECT_EQ(label->getGlyphQuads().size(), 1u);

    auto other = LabelBMFont::create("x", "fonts/test.fnt");
    EXPECT_EQ(countLines("no glyph"), 2);
    EXPECT_EQ(other->getContentSize(), Size(0, 0));  // nothing left to lay out
}

TEST_F(LabelBMFontTest, MissingFontOrPageGivesAnEmptyLabel) {
    auto label = LabelBMFont::create("123", "fonts/absent.fnt");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getContentSize(), Size(0, 0));
    EXPECT_NE(log.find("absent.fnt"), std::string::npos);
    // Drawing a label that has no font must still complete and hand back a frame.
    EXPECT_TRUE(labeltest::drawAlone(label.get(), 10, 10));

    fs::remove(root / "fonts/page.png");
    // Without this the font loaded earlier could be served from the cache, and the deleted page
    // would go unnoticed.
    BMFontConfiguration::purgeCache();
    auto noPage = LabelBMFont::create("A", "fonts/test.fnt");
    // Laid out all the same, so the game's positions hold; only the pixels are missing.
    EXPECT_EQ(noPage->getContentSize(), Size(12, 20));
    EXPECT_NE(log.find("page"), std::string::npos);
    EXPECT_TRUE(labeltest::drawAlone(noPage.get(), 20, 20));
}

}  // namespace
