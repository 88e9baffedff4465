#pragma once
// Line breaking shared by both label kinds. Lines break at '\n' and, given a width, where
// the next character would overflow: after a space in Latin text, between characters in
// CJK text, and inside a word only when the word alone is wider than the line.
#include <cstddef>
#include <functional>
#include <vector>

#include "engine/text/TextAlignment.h"

namespace engine {

struct TextLine {
    std::size_t begin = 0, end = 0;  // character indexes, end exclusive
    float width = 0;
};

// Width of the characters [begin, end) as the label would draw them in one line.
using MeasureRange = std::function<float(std::size_t begin, std::size_t end)>;

// maxWidth <= 0 means no wrapping. An empty text has no lines; a text ending in '\n' has a
// last, empty line. Spaces at a wrapped line's end are dropped from it.
std::vector<TextLine> breakLines(const std::vector<char32_t>& chars, float maxWidth,
                                 const MeasureRange& measure);

// Left edge of a line of this width in a box of this width.
float lineOffsetX(TextHAlignment align, float lineWidth, float boxWidth);
// Distance from the box top down to the text block's top.
float blockOffsetY(TextVAlignment align, float textHeight, float boxHeight);

}  // namespace engine
