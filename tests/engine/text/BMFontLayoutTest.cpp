#include "engine/text/BMFontLayout.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/LogCapture.h"

using namespace engine;

namespace {

std::string fixtureText() {
    std::ifstream in(std::string(PAVIX_TEST_FIXTURES) + "/text/test.fnt", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class BMFontLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        font = BMFontConfiguration::parse(fixtureText(), "image/ui/test.fnt");
        ASSERT_TRUE(font);
    }
    RefPtr<BMFontConfiguration> font;
};

TEST_F(BMFontLayoutTest, ParsesTheDescriptor) {
    EXPECT_EQ(font->face, "Test Sans");
    EXPECT_EQ(font->size, 20);
    EXPECT_EQ(font->lineHeight, 20);
    EXPECT_EQ(font->base, 16);
    EXPECT_EQ(font->scaleW, 64);
    EXPECT_EQ(font->scaleH, 32);
    ASSERT_EQ(font->pages.size(), 1u);
    EXPECT_EQ(font->pages.at(0), "image/ui/page.png");  // relative to the .fnt's folder
    EXPECT_EQ(font->glyphs.size(), 5u);
    const BMFontGlyph* yuan = font->getGlyph(U'元');
    ASSERT_NE(yuan, nullptr);
    EXPECT_EQ(yuan->x, 20);
    EXPECT_EQ(yuan->width, 16);
    EXPECT_EQ(yuan->yoffset, 1);
    EXPECT_EQ(yuan->xadvance, 18);
    EXPECT_EQ(font->getKerning('A', 'V'), -2);
    EXPECT_EQ(font->getKerning('V', 'A'), 0);
}

TEST_F(BMFontLayoutTest, PlacesGlyphsByAdvanceOffsetKerningAndLineHeight) {
    auto r = layoutBMFontText(*font, "AV g\n元", 0, TextHAlignment::LEFT);
    EXPECT_EQ(r.lineCount, 2);
    // Line 1: A(12) kern(-2) V(11) space(6) g(10) = 37; line 2: 元 = 18.
    EXPECT_EQ(r.size, Size(37, 40));
    ASSERT_EQ(r.quads.size(), 4u);  // the space draws nothing
    // y up: the glyph's top sits yoffset below its line's top.
    EXPECT_EQ(r.quads[0].dest, Rect(1, 40 - 2 - 14, 10, 14));       // A
    EXPECT_EQ(r.quads[1].dest, Rect(12 - 2, 40 - 2 - 14, 10, 14));  // V, kerned
    EXPECT_EQ(r.quads[2].dest, Rect(27 + 1, 40 - 6 - 18, 8, 18));   // g, below the baseline
    EXPECT_EQ(r.quads[3].dest, Rect(0, 20 - 1 - 16, 16, 16));       // 元 on the second line
    EXPECT_EQ(r.quads[3].source, Rect(20, 0, 16, 16));
    EXPECT_EQ(r.firstMissing, 0u);
}

TEST_F(BMFontLayoutTest, WidthWrapsAndAlignsLines) {
    auto r = layoutBMFontText(*font, "AA AAA", 40, TextHAlignment::RIGHT);
    EXPECT_EQ(r.lineCount, 2);
    EXPECT_EQ(r.size, Size(40, 40));
    ASSERT_EQ(r.quads.size(), 5u);
    EXPECT_FLOAT_EQ(r.quads[0].dest.origin.x, 40 - 24 + 1);  // "AA" is 24 wide
    EXPECT_FLOAT_EQ(r.quads[2].dest.origin.x, 40 - 36 + 1);  // "AAA" is 36 wide
    EXPECT_FLOAT_EQ(r.quads[2].dest.origin.y, 20 - 2 - 14);

    auto c = layoutBMFontText(*font, "元元\nA", 0, TextHAlignment::CENTER);
    EXPECT_EQ(c.size.width, 36);
    EXPECT_FLOAT_EQ(c.quads[2].dest.origin.x, (36 - 12) / 2.0f + 1);
}

TEST_F(BMFontLayoutTest, MissingGlyphsAreSkippedAndCounted) {
    auto r = layoutBMFontText(*font, "AxV?", 0, TextHAlignment::LEFT);
    EXPECT_EQ(r.firstMissing, U'x');
    EXPECT_EQ(r.missingCount, 2);
    ASSERT_EQ(r.quads.size(), 2u);
    EXPECT_FLOAT_EQ(r.quads[1].dest.origin.x, 10);  // A and V still kern: x took no room
    EXPECT_FLOAT_EQ(r.size.width, 21);
}

TEST(BMFontConfiguration, RejectsWhatIsNotAFont) {
    testsupport::LogCapture capture;
    const char* bad[] = {
        "",
        "info face=\"x\"\npage id=0 file=\"a.png\"\n",                 // no common line
        "common lineHeight=0\npage id=0 file=\"a.png\"\n",             // no height
        "common lineHeight=10\n",                                      // no page
        "common lineHeight=10\npage id=0 file=\"../../etc/a.png\"\n",  // page leaves the root
        "common lineHeight=10\npage id=0 file=\"/abs/a.png\"\n",
    };
    for (const char* text : bad) EXPECT_FALSE(BMFontConfiguration::parse(text, "f.fnt")) << text;
    capture.stop();
    EXPECT_NE(capture.text().find("lineHeight"), std::string::npos);
    EXPECT_NE(capture.text().find("leaves"), std::string::npos);

    // Bad numbers and stray words do not stop the rest of the file.
    auto f = BMFontConfiguration::parse(
        "common lineHeight=12 junk\npage id=0 file=\"p q.png\"\nchar id=65 x=zz xadvance=7\n"
        "char id=oops\nkerning first=65 second=\n",
        "fonts/f.fnt");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->pages.at(0), "fonts/p q.png");
    ASSERT_NE(f->getGlyph('A'), nullptr);
    EXPECT_EQ(f->getGlyph('A')->x, 0);
    EXPECT_EQ(f->getGlyph('A')->xadvance, 7);
    EXPECT_TRUE(f->kernings.empty());
}

}  // namespace
