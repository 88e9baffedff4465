/*
 * Turns a UTF-8 text into glyph rectangles in three steps. The text is decoded and each character
 * paired with its glyph, the shared line breaker splits the characters using this font's advances
 * and kerning, and a pen then walks each line to place the glyphs. The breaker sees only
 * characters the font has, plus '\n', so its indexes are valid in both parallel lists.
 */
#include "engine/text/BMFontLayout.h"

#include <algorithm>

#include "engine/text/TextLayout.h"
#include "engine/text/Utf8.h"

namespace engine {

BMFontLayoutResult layoutBMFontText(const BMFontConfiguration& font, const std::string& text,
                                    float width, TextHAlignment align) {
    BMFontLayoutResult result;
    // Characters the font lacks are dropped before layout: they neither draw nor advance.
    std::vector<char32_t> chars;
    // Parallel to chars. A '\n' holds a null entry, so no range that is measured or drawn may
    // include one; breakLines ends its ranges before it.
    std::vector<const BMFontGlyph*> glyphs;
    for (const auto& c : decodeUtf8(text)) {
        if (c.code == '\r') continue;
        const BMFontGlyph* g = c.code == '\n' ? nullptr : font.getGlyph(c.code);
        if (c.code != '\n' && !g) {
            if (result.missingCount++ == 0) result.firstMissing = c.code;
            continue;
        }
        chars.push_back(c.code);
        glyphs.push_back(g);
    }

    // Kerning is skipped for the first character of a range, exactly as in the placing loop below,
    // so measured and drawn widths agree.
    auto measure = [&](std::size_t b, std::size_t e) -> float {
        int pen = 0;
        for (std::size_t i = b; i < e; ++i) {
            if (i > b) pen += font.getKerning(chars[i - 1], chars[i]);
            pen += glyphs[i]->xadvance;
        }
        return static_cast<float>(pen);
    };
    std::vector<TextLine> lines = breakLines(chars, width, measure);

    float widest = 0;
    for (const auto& l : lines) widest = std::max(widest, l.width);
    const float lineHeight = static_cast<float>(font.lineHeight);
    result.lineCount = static_cast<int>(lines.size());
    result.size = Size(width > 0 ? width : widest, lineHeight * static_cast<float>(lines.size()));

    for (std::size_t li = 0; li < lines.size(); ++li) {
        const TextLine& l = lines[li];
        const float left = lineOffsetX(align, l.width, result.size.width);
        const float lineTop = lineHeight * static_cast<float>(li);  // from the label's top
        int pen = 0;
        for (std::size_t i = l.begin; i < l.end; ++i) {
            if (i > l.begin) pen += font.getKerning(chars[i - 1], chars[i]);
            const BMFontGlyph& g = *glyphs[i];
            // A glyph without an area, such as a space, makes no quad but still advances the pen.
            if (g.width > 0 && g.height > 0) {
                BMGlyphQuad q;
                q.code = chars[i];
                q.page = g.page;
                float x = left + static_cast<float>(pen + g.xoffset);
                float top = lineTop + static_cast<float>(g.yoffset);
                // Flips from y down to y up. With two lines of height 20, a second-line glyph with
                // yoffset 3 and height 10 has top 23, so its bottom is at 40 - 23 - 10 = 7.
                q.dest = Rect(x, result.size.height - top - static_cast<float>(g.height),
                              static_cast<float>(g.width), static_cast<float>(g.height));
                q.source = Rect(static_cast<float>(g.x), static_cast<float>(g.y),
                                static_cast<float>(g.width), static_cast<float>(g.height));
                result.quads.push_back(q);
            }
            pen += g.xadvance;
        }
    }
    return result;
}

}  // namespace engine
