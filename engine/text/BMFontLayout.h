#pragma once
// Places a text's glyphs from a bitmap font: one quad per drawn glyph in the label's node
// space (origin bottom-left, y up), with its source rectangle in the page image.
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/text/BMFontConfiguration.h"
#include "engine/text/TextAlignment.h"

namespace engine {

struct BMGlyphQuad {
    char32_t code = 0;
    int page = 0;
    Rect dest;    // in the label, y up
    Rect source;  // in the page image, pixels from its top-left corner
};

struct BMFontLayoutResult {
    std::vector<BMGlyphQuad> quads;
    Size size;
    int lineCount = 0;
    // The first character of the text that the font lacks (0 when none), and how many.
    char32_t firstMissing = 0;
    int missingCount = 0;
};

// width <= 0: no wrapping, the label is as wide as its widest line.
BMFontLayoutResult layoutBMFontText(const BMFontConfiguration& font, const std::string& text,
                                    float width, TextHAlignment align);

}  // namespace engine
