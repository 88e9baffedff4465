/*
 * Checks the path from a font name to rendered pixels: the resolver turns a name into a file, the
 * renderer lays text out with that file, and the tests look for ink in the alpha channel of the
 * surface. Glyph shapes depend on the resolved font, so ink is only required to exceed a small
 * count within a column range. Failures are checked through the log as well as the result.
 */
#include "engine/text/TtfText.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include "engine/text/FontResolver.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

// Opaque-ish pixels in the columns [x0, x1) of a rendered label.
int inkInColumns(SDL_Surface* s, int x0, int x1) {
    int n = 0;
    for (int y = 0; y < s->h; ++y) {
        // Rows are stepped by pitch because a surface may pad them beyond w * 4 bytes.
        const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        // Columns are clamped to the surface, so a range that runs past an edge counts only what
        // exists. Byte 3 of each pixel is its alpha, and more than half coverage counts as ink.
        for (int x = std::max(0, x0); x < std::min(s->w, x1); ++x) n += row[x * 4 + 3] > 128;
    }
    return n;
}

TEST(FontResolver, EveryGameFontNameResolvesToAFontWithChineseGlyphs) {
    for (const char* name :
         {"Arial", "Helvetica", "宋体", "微软雅黑", "Marker Felt", "NoSuchFace"}) {
        std::string file = resolveFontFile(name);
        ASSERT_FALSE(file.empty()) << name;
        TTF_Font* font = openTtfFont(file, 24);
        ASSERT_NE(font, nullptr) << name;
        // The Chinese glyph is required even for Latin names and for a face that does not exist,
        // since game text mixes both scripts under one font name.
        EXPECT_TRUE(TTF_GlyphIsProvided32(font, U'元')) << name << " -> " << file;
        EXPECT_TRUE(TTF_GlyphIsProvided32(font, U'A')) << name << " -> " << file;
    }
}

TEST(FontResolver, MissingFontFileLogsAndFallsBack) {
    testsupport::LogCapture capture;
    std::string file = resolveFontFile("fonts/missing-font.ttf");
    // Capture ends before the checks, so the text read below covers just the resolve call.
    capture.stop();
    EXPECT_EQ(file, defaultFontFile());
    EXPECT_NE(capture.text().find("missing-font.ttf"), std::string::npos);
}

TEST(TtfText, SixYuanRendersBothGlyphs) {
    TtfTextRequest req;
    req.text = "6元";
    req.fontFile = resolveFontFile("Arial");
    req.fontSize = 32;
    auto r = renderTtfText(req);
    ASSERT_TRUE(r.surface);
    int sixWidth = 0, h = 0;
    // The measured width of "6" at the same size marks the column where the second glyph begins,
    // which lets the ink of each be checked separately.
    ASSERT_EQ(TTF_SizeUTF8(openTtfFont(req.fontFile, 32), "6", &sixWidth, &h), 0);
    EXPECT_EQ(r.surface->w, static_cast<int>(r.size.width));
    // A missing second glyph would leave the width near that of "6" alone; "元" has to add at least
    // half as much again.
    EXPECT_GT(r.size.width, sixWidth * 1.5f);
    EXPECT_FLOAT_EQ(r.size.height, r.lineHeight);
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_GT(inkInColumns(r.surface.get(), 0, sixWidth), 20);
    EXPECT_GT(inkInColumns(r.surface.get(), sixWidth, r.surface->w), 40);
}

TEST(TtfText, WrapsAtTheWidthAndAligns) {
    TtfTextRequest req;
    req.fontFile = resolveFontFile("宋体");
    req.fontSize = 20;
    req.text = "今天天气很好我们去公园散步吧";
    auto one = renderTtfText(req);
    ASSERT_EQ(one.lines.size(), 1u);

    // A height of 0 leaves the height free, so it grows with the number of lines.
    req.dimensions = Size(100, 0);
    auto wrapped = renderTtfText(req);
    ASSERT_GT(wrapped.lines.size(), 2u);
    EXPECT_FLOAT_EQ(wrapped.size.width, 100);
    EXPECT_FLOAT_EQ(wrapped.size.height, wrapped.lineHeight * wrapped.lines.size());
    size_t chars = 0;
    for (const auto& l : wrapped.lines) {
        EXPECT_LE(l.width, 100);
        // The text has no spaces that could be trimmed at a break, so the line ranges must add up
        // to all 14 characters.
        chars += l.end - l.begin;
    }
    EXPECT_EQ(chars, 14u);  // every character kept, none split

    // Right alignment puts the short last line's ink against the right edge.
    req.text = "right";
    req.dimensions = Size(200, 60);
    req.hAlign = TextHAlignment::RIGHT;
    req.vAlign = TextVAlignment::BOTTOM;
    auto right = renderTtfText(req);
    ASSERT_TRUE(right.surface);
    EXPECT_EQ(right.surface->w, 200);
    EXPECT_EQ(right.surface->h, 60);
    // The word is far narrower than 100 at this size, so with right alignment the left half stays
    // empty.
    EXPECT_EQ(inkInColumns(right.surface.get(), 0, 100), 0);
    EXPECT_GT(inkInColumns(right.surface.get(), 150, 200), 0);
}

TEST(TtfText, EmptyTextOrNoFontGivesAnEmptyResult) {
    TtfTextRequest req;
    req.fontFile = resolveFontFile("Arial");
    auto empty = renderTtfText(req);
    EXPECT_FALSE(empty.surface);
    EXPECT_FLOAT_EQ(empty.size.width, 0);

    req.text = "abc";
    req.fontFile = "/nonexistent/font.ttf";
    req.dimensions = Size(50, 20);
    testsupport::LogCapture capture;
    auto none = renderTtfText(req);
    capture.stop();
    EXPECT_FALSE(none.surface);
    // The requested box is reported even though nothing could be drawn, so a layout built on it
    // keeps its shape.
    EXPECT_EQ(none.size, Size(50, 20));
    EXPECT_NE(capture.text(), "");
}

}  // namespace
