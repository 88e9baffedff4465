/*
 * Checks labels rendered from TrueType fonts: what they draw, when they replace their texture, how
 * dimensions wrap and fix the box, and what is left when the font file is absent. The resolved
 * font can differ between machines, so ink and sizes are compared with loose lower bounds or with
 * values measured from the label itself. Exact numbers are used only where the caller sets the
 * box. Frames come from drawAlone and are inspected by colour.
 */
#include "engine/text/LabelTTF.h"

#include <gtest/gtest.h>

#include "LabelTestSupport.h"
#include "support/CapturedLogTest.h"

using namespace engine;

namespace {

using LabelTTFTest = testsupport::CapturedLogTest;

TEST_F(LabelTTFTest, SixYuanDrawsBothGlyphsInTheLabelColour) {
    auto label = LabelTTF::create("6元", "Arial", 40);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
    Size size = label->getContentSize();
    // These floors also make sure the column ranges below are not empty.
    ASSERT_GT(size.width, 40);
    ASSERT_GT(size.height, 30);
    label->setAnchorPoint(Vec2(0, 0));
    label->setColor(Color3B::RED);

    auto r = labeltest::drawAlone(label.get(), 200, 100);
    ASSERT_TRUE(r);
    // The label stands on the bottom of the frame with its anchor at the corner, while countPixels
    // numbers rows from the top, so its first row is 100 minus its height.
    const int top = 100 - static_cast<int>(size.height);
    const int half = static_cast<int>(size.width * 0.4f);  // "6" is the narrower glyph
    EXPECT_GT(labeltest::countPixels(*r, 0, top, half, 100, Color3B::RED), 20);
    EXPECT_GT(
        labeltest::countPixels(*r, half, top, static_cast<int>(size.width), 100, Color3B::RED), 40);
    // Nothing beyond the label, and no white: the glyphs take the colour.
    EXPECT_EQ(
        labeltest::countPixels(*r, static_cast<int>(size.width) + 1, 0, 200, 100, Color3B::RED), 0);
    // White would mean the label colour had not been applied to the glyph pixels.
    EXPECT_EQ(labeltest::countPixels(*r, 0, 0, 200, 100, Color3B::WHITE), 0);

    label->setOpacity(0);
    auto hidden = labeltest::drawAlone(label.get(), 200, 100);
    EXPECT_EQ(labeltest::countPixels(*hidden, 0, 0, 200, 100, Color3B::RED), 0);
}

TEST_F(LabelTTFTest, ReRendersOnlyWhenSomethingChanges) {
    auto label = LabelTTF::create("Level 1", "Helvetica", 24);
    Texture* first = label->getTexture();
    ASSERT_NE(first, nullptr);
    // All three setters receive values that leave the result as it is, so the texture pointer must
    // stay the same. Rendering text again on every call would be costly for labels that are
    // updated each frame.
    label->setString("Level 1");
    label->setFontSize(24);
    label->setHorizontalAlignment(TextHAlignment::CENTER);
    EXPECT_EQ(label->getTexture(), first);

    float oneDigit = label->getContentSize().width;
    label->setString("Level 100");
    EXPECT_NE(label->getTexture(), first);
    EXPECT_GT(label->getContentSize().width, oneDigit);
    EXPECT_EQ(label->getString(), "Level 100");

    // Empty text drops the texture altogether instead of keeping a blank one, so callers of
    // getTexture must be ready for null.
    label->setString("");
    EXPECT_EQ(label->getTexture(), nullptr);
    EXPECT_EQ(label->getContentSize(), Size(0, 0));
}

TEST_F(LabelTTFTest, DimensionsWrapAndFixTheBox) {
    const std::string text = "过关可以得到金币和元宝，快来挑战吧 come and play!";
    auto label = LabelTTF::create(text, "宋体", 24);
    EXPECT_EQ(label->getLineCount(), 1);
    // Taken while the text is on one line, because it serves as the unit for the wrapped height
    // below.
    float oneLineHeight = label->getContentSize().height;

    // Free height: as tall as the wrapped text.
    label->setDimensions(Size(150, 0));
    EXPECT_GT(label->getLineCount(), 2);
    // The width is the one asked for even when every wrapped line is shorter; only the height
    // follows the text.
    EXPECT_FLOAT_EQ(label->getContentSize().width, 150);
    EXPECT_FLOAT_EQ(label->getContentSize().height, oneLineHeight * label->getLineCount());

    // A fixed box: the content size is the box whatever the text.
    auto boxed = LabelTTF::create("hi", "Arial", 25, Size(250, 80), TextHAlignment::LEFT,
                                  TextVAlignment::CENTER);
    EXPECT_EQ(boxed->getContentSize(), Size(250, 80));
    ASSERT_NE(boxed->getTexture(), nullptr);
    // The texture is as large as the box, one pixel per unit, and not cropped to the two letters.
    EXPECT_EQ(boxed->getTexture()->getPixelsWide(), 250);
    EXPECT_EQ(boxed->getTexture()->getPixelsHigh(), 80);

    // Clearing the dimensions goes back to one line.
    label->setDimensions(Size());
    EXPECT_EQ(label->getLineCount(), 1);
}

TEST_F(LabelTTFTest, MissingFontFileStillGivesALabel) {
    auto label = LabelTTF::create("abc", "fonts/no-such-font.ttf", 20);
    ASSERT_TRUE(label);
    // The fallback must not be silent: the log has to name the file that could not be found.
    EXPECT_NE(log.find("no-such-font.ttf"), std::string::npos);
    EXPECT_GT(label->getContentSize().width, 0);  // drawn with the default font instead
    auto r = labeltest::drawAlone(label.get(), 100, 50);
    ASSERT_TRUE(r);

    // A label created without text or font is valid, has no size and can be drawn.
    auto empty = LabelTTF::create();
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->getContentSize(), Size(0, 0));
    auto r2 = labeltest::drawAlone(empty.get(), 10, 10);
    EXPECT_TRUE(r2);
}

}  // namespace
