/*
 * Checks line breaking, alignment offsets and UTF-8 decoding without a font. The text is decoded
 * to code points, broken with a measuring callback that makes each character 10 wide, and encoded
 * again so that lines can be compared as strings. Expected widths are thus simply ten times the
 * character count.
 */
#include "engine/text/TextLayout.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/text/Utf8.h"

using namespace engine;

namespace {

std::vector<char32_t> codes(const std::string& utf8) {
    std::vector<char32_t> out;
    for (const auto& c : decodeUtf8(utf8)) out.push_back(c.code);
    return out;
}

// Lays out with every character 10 wide and returns the lines as UTF-8.
std::vector<std::string> wrap(const std::string& text, float width) {
    auto chars = codes(text);
    // The callback measures the half-open range [b, e) of code points, not bytes, so a Chinese
    // character counts as one.
    auto lines = breakLines(chars, width, [](size_t b, size_t e) { return 10.0f * (e - b); });
    std::vector<std::string> out;
    for (const auto& l : lines) {
        std::string s;
        for (size_t i = l.begin; i < l.end; ++i) appendUtf8(s, chars[i]);
        EXPECT_FLOAT_EQ(l.width, 10.0f * (l.end - l.begin)) << s;
        if (width > 0) {
            // A line may exceed the limit only when a single character is already wider than it:
            // with width 5 the bound becomes 10.
            EXPECT_LE(l.width, std::max(width, 10.0f)) << s;
        }
        out.push_back(s);
    }
    return out;
}

using Lines = std::vector<std::string>;

TEST(TextLayout, BreaksLatinAtSpacesCjkBetweenCharactersAndLongWordsInside) {
    // Width 0 means no limit, so only newlines break. "hello world" measures 110: it fits at 110
    // exactly and breaks at 100. In the comma case "你好" would fill 20, but the comma would then
    // start the next line, so "好" moves down with it and "你" stays alone.
    struct Case {
        std::string text;
        float width;
        Lines lines;
    } cases[] = {
        {"", 100, {}},
        {"hello world", 0, {"hello world"}},
        {"hello world", 100, {"hello", "world"}},
        {"hello world", 110, {"hello world"}},
        {"hello   world again", 100, {"hello", "world", "again"}},  // spaces hang, trimmed
        {"a\nb\n", 0, {"a", "b", ""}},
        {"\n\nx", 100, {"", "", "x"}},
        {"abcdefghij", 40, {"abcd", "efgh", "ij"}},  // a word wider than the line
        {"今天天气很好", 40, {"今天天气", "很好"}},
        {"你好，世界", 20, {"你", "好，", "世界"}},  // a comma never starts a line
        {"过关得6元宝", 30, {"过关得", "6元宝"}},
        {"go 前进 now", 40, {"go 前", "进", "now"}},
        {"x", 5, {"x"}},  // narrower than one character: one per line
    };
    for (const auto& c : cases) EXPECT_EQ(wrap(c.text, c.width), c.lines) << c.text;
}

TEST(TextLayout, AlignmentOffsets) {
    // Offsets are shares of the free space: 100 - 30 leaves 70, of which centring takes 35 and
    // right alignment all. Vertically 100 - 40 leaves 60, giving 30 and 60.
    EXPECT_FLOAT_EQ(lineOffsetX(TextHAlignment::LEFT, 30, 100), 0);
    EXPECT_FLOAT_EQ(lineOffsetX(TextHAlignment::CENTER, 30, 100), 35);
    EXPECT_FLOAT_EQ(lineOffsetX(TextHAlignment::RIGHT, 30, 100), 70);
    EXPECT_FLOAT_EQ(blockOffsetY(TextVAlignment::TOP, 40, 100), 0);
    EXPECT_FLOAT_EQ(blockOffsetY(TextVAlignment::CENTER, 40, 100), 30);
    EXPECT_FLOAT_EQ(blockOffsetY(TextVAlignment::BOTTOM, 40, 100), 60);
}

TEST(Utf8, DecodesWholeCharactersAndReplacesBadBytes) {
    // The literal is split before "b" because b is a hex digit and would otherwise be read as part
    // of the \x85 escape.
    auto chars = decodeUtf8(
        "a元\xF0\x9F\x98\x80"
        "\xE5\x85"
        "b\xC0\xAF");
    // Bad input gives one U+FFFD per byte: two for the cut-off three-byte sequence and two for the
    // overlong C0 AF. The "b" between them survives, so decoding picks up again right after an
    // error.
    std::vector<char32_t> expect = {U'a', U'元', 0x1F600, 0xFFFD, 0xFFFD, U'b', 0xFFFD, 0xFFFD};
    ASSERT_EQ(chars.size(), expect.size());
    for (size_t i = 0; i < expect.size(); ++i) EXPECT_EQ(chars[i].code, expect[i]) << i;
    EXPECT_EQ(chars[1].offset, 1u);
    EXPECT_EQ(chars[1].length, 3u);
    EXPECT_EQ(chars[2].length, 4u);
    EXPECT_EQ(encodeUtf8(U'元') + encodeUtf8(0x1F600), "元\xF0\x9F\x98\x80");
}

}  // namespace
