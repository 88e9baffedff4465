/*
 * Splits characters into lines greedily and computes where lines and blocks sit in a box.
 * breakLines extends a line one character at a time, remembers the latest permitted break, and
 * falls back to it when the measured width exceeds the limit. The measuring function comes from
 * the caller, so the code knows nothing about fonts. Lines are index ranges into the caller's
 * characters, and a '\n' is never part of one.
 */
#include "engine/text/TextLayout.h"

#include "engine/text/Utf8.h"

namespace engine {
namespace {

// U+3000 is the full-width space used in CJK text.
bool isSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000;
}

// Punctuation that must not start a line (it belongs to the character before it).
bool isClosingPunct(char32_t c) {
    switch (c) {
        case ',':
        case '.':
        case '!':
        case '?':
        case ';':
        case ':':
        case ')':
        case ']':
        case '}':
        case '%':
        case 0x3001:
        case 0x3002:
        case 0xFF0C:
        case 0xFF0E:
        case 0xFF01:
        case 0xFF1F:
        case 0xFF1B:
        case 0xFF1A:
        case 0xFF09:
        case 0x300B:
        case 0x300D:
        case 0x300F:
        case 0x3011:
        case 0x201D:
        case 0x2019:
        case 0x2026:
        case 0xFF5E:
            return true;
        default:
            return false;
    }
}

// Punctuation that must not end a line (it belongs to the character after it).
bool isOpeningPunct(char32_t c) {
    switch (c) {
        case '(':
        case '[':
        case '{':
        case 0xFF08:
        case 0x300A:
        case 0x300C:
        case 0x300E:
        case 0x3010:
        case 0x201C:
        case 0x2018:
            return true;
        default:
            return false;
    }
}

// Needs j of at least 1, since it looks at the character before. In "ab c" a break is allowed
// before 'c' but not before 'b' or the space. Beside a wide character a break is allowed unless
// the punctuation rules forbid it.
bool canBreakBefore(const std::vector<char32_t>& chars, std::size_t j) {
    char32_t prev = chars[j - 1], cur = chars[j];
    if (isSpace(cur) || isClosingPunct(cur) || isOpeningPunct(prev)) return false;
    return isSpace(prev) || isWideChar(prev) || isWideChar(cur);
}

std::size_t trimTrailingSpaces(const std::vector<char32_t>& chars, std::size_t begin,
                               std::size_t end) {
    while (end > begin && isSpace(chars[end - 1])) --end;
    return end;
}

}  // namespace

std::vector<TextLine> breakLines(const std::vector<char32_t>& chars, float maxWidth,
                                 const MeasureRange& measure) {
    std::vector<TextLine> lines;
    const std::size_t n = chars.size();
    auto emit = [&](std::size_t b, std::size_t e) {
        // An empty range gets width 0 without calling measure.
        lines.push_back({b, e, e > b ? measure(b, e) : 0.0f});
    };

    std::size_t start = 0;
    while (start < n) {
        std::size_t breakAt = start;  // last place the line may end; start = none yet
        std::size_t j = start;
        bool wrapped = false;
        for (; j < n && chars[j] != '\n'; ++j) {
            // The first character of a line is accepted without a width test, so a character wider
            // than the limit still gets a line and the loop moves forward.
            if (maxWidth <= 0 || j == start) continue;
            // Recorded before the width test, so the line can end right before the character that
            // overflows.
            if (canBreakBefore(chars, j)) breakAt = j;
            // Spaces may hang past the edge; they are trimmed from the line.
            if (isSpace(chars[j]) || measure(start, j + 1) <= maxWidth) continue;
            // With characters 10 wide and a limit of 50, "ab cdef" overflows at 'e'. The last
            // break is before 'c', so the line is "ab" after trimming, width 20, and the next
            // starts at 'c'. With no break recorded, the word is cut before the overflowing
            // character.
            std::size_t end = breakAt > start ? breakAt : j;
            emit(start, trimTrailingSpaces(chars, start, end));
            start = end;
            while (start < n && isSpace(chars[start])) ++start;
            wrapped = true;
            break;
        }
        if (wrapped) continue;
        // A line ended by '\n' or by the end of the text keeps its trailing spaces, and they count
        // in its width.
        emit(start, j);
        if (j >= n) return lines;
        start = j + 1;  // past the '\n'
        // The outer loop stops at n, so the empty line after a final '\n' is added here: "a\n"
        // gives [0, 1) and [2, 2).
        if (start == n) emit(start, start);
    }
    return lines;
}

float lineOffsetX(TextHAlignment align, float lineWidth, float boxWidth) {
    switch (align) {
        case TextHAlignment::CENTER:
            return (boxWidth - lineWidth) / 2;
        case TextHAlignment::RIGHT:
            return boxWidth - lineWidth;
        case TextHAlignment::LEFT:
            break;
    }
    return 0;
}

// The result counts downwards, so callers with y up must convert it. Text taller than the box
// gives a negative offset for CENTER and BOTTOM.
float blockOffsetY(TextVAlignment align, float textHeight, float boxHeight) {
    switch (align) {
        case TextVAlignment::CENTER:
            return (boxHeight - textHeight) / 2;
        case TextVAlignment::BOTTOM:
            return boxHeight - textHeight;
        case TextVAlignment::TOP:
            break;
    }
    return 0;
}

}  // namespace engine
