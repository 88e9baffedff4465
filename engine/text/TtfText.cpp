/*
 * Renders text with a TrueType font into an RGBA surface on the CPU. The text is decoded to code
 * points, broken into lines that carry index ranges and widths, and sized to a box; then each line
 * is encoded back to UTF-8, drawn by SDL_ttf and merged into that box. Fonts come from one
 * process-wide cache, which owns them and hands out plain pointers that callers must not close. A
 * purge ends the life of those pointers, and the next request opens fonts afresh.
 */
#include "engine/text/TtfText.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <utility>

#include "engine/base/Log.h"
#include "engine/text/Utf8.h"

namespace engine {
namespace {

// Open fonts by (file, size). It holds its own TTF_Init so fonts are closed before the
// library goes, whoever else uses SDL_ttf.
class TtfFontCache {
public:
    ~TtfFontCache() { purge(); }

    // Returns the cached font or opens it. The lock spans both the lookup and the opening, so two
    // threads asking for the same font cannot open it twice and lose one handle. Failures are not
    // stored, so a later call with the same key tries again.
    TTF_Font* get(const std::string& file, int size) {
        std::lock_guard lock(m_mutex);
        auto key = std::make_pair(file, size);
        if (auto it = m_fonts.find(key); it != m_fonts.end()) return it->second;
        if (!m_inited) {
            if (TTF_Init() != 0) {
                log("Fonts: TTF_Init failed: %s", TTF_GetError());
                return nullptr;
            }
            m_inited = true;
        }
        TTF_Font* font = TTF_OpenFont(file.c_str(), size);
        if (!font) {
            log("Fonts: cannot open %s at size %d: %s", file.c_str(), size, TTF_GetError());
            return nullptr;
        }
        m_fonts[key] = font;
        return font;
    }

    // Fonts are closed before TTF_Quit because they need the library's state. Clearing m_inited
    // lets the next get() start SDL_ttf again, and makes a second purge harmless to the library's
    // init count.
    void purge() {
        std::lock_guard lock(m_mutex);
        for (auto& [key, font] : m_fonts) TTF_CloseFont(font);
        m_fonts.clear();
        if (m_inited) TTF_Quit();
        m_inited = false;
    }

private:
    std::mutex m_mutex;
    std::map<std::pair<std::string, int>, TTF_Font*> m_fonts;
    bool m_inited = false;
};

TtfFontCache& fontCache() {
    static TtfFontCache cache;
    return cache;
}

std::string encodeRange(const std::vector<char32_t>& chars, std::size_t b, std::size_t e) {
    std::string s;
    for (std::size_t i = b; i < e; ++i) appendUtf8(s, chars[i]);
    return s;
}

// Copies a rendered line into the label's pixels, keeping the stronger coverage where
// lines touch (descenders of one line over the next line's top).
void compositeLine(SDL_Surface* line, SDL_Surface* target, int dstX, int dstY) {
    // The conversion gives four bytes per pixel, so the loops can find alpha at byte 3 of each
    // one. Rows and columns outside the target are skipped, and its colour bytes are left alone.
    // The target must already be locked by the caller.
    SurfacePtr rgba = toRGBA(line);
    if (!rgba) return;
    SDL_LockSurface(rgba.get());
    for (int y = 0; y < rgba->h; ++y) {
        int ty = dstY + y;
        if (ty < 0 || ty >= target->h) continue;
        const auto* src = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        auto* dst = static_cast<Uint8*>(target->pixels) + ty * target->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            int tx = dstX + x;
            if (tx < 0 || tx >= target->w) continue;
            Uint8 a = src[x * 4 + 3];
            Uint8& out = dst[tx * 4 + 3];
            out = std::max(out, a);
        }
    }
    SDL_UnlockSurface(rgba.get());
}

}  // namespace

TTF_Font* openTtfFont(const std::string& fontFile, int fontSize) {
    if (fontFile.empty()) return nullptr;
    // Clamping comes before the lookup, so sizes 0 and -5 share the cache entry of size 1.
    return fontCache().get(fontFile, std::clamp(fontSize, 1, 1000));
}

void purgeTtfFontCache() {
    fontCache().purge();
}

TtfTextResult renderTtfText(const TtfTextRequest& req) {
    TtfTextResult result;
    result.size = req.dimensions;
    TTF_Font* font = openTtfFont(req.fontFile, req.fontSize);
    if (!font) return result;

    std::vector<char32_t> chars;
    for (const auto& c : decodeUtf8(req.text)) chars.push_back(c.code == '\r' ? U' ' : c.code);
    // Measures characters b up to but not including e as one string, so kerning between them
    // counts. A failed measurement gives width 0.
    auto measure = [&](std::size_t b, std::size_t e) -> float {
        int w = 0, h = 0;
        if (TTF_SizeUTF8(font, encodeRange(chars, b, e).c_str(), &w, &h) != 0) return 0;
        return static_cast<float>(w);
    };
    result.lines = breakLines(chars, req.dimensions.width, measure);
    // The larger value wins, so a font whose line skip is below its height does not stack rows
    // closer than that height.
    result.lineHeight = static_cast<float>(std::max(TTF_FontLineSkip(font), TTF_FontHeight(font)));

    float textWidth = 0;
    for (const auto& l : result.lines) textWidth = std::max(textWidth, l.width);
    float textHeight = result.lineHeight * static_cast<float>(result.lines.size());
    // A dimension of 0 or less takes the measured extent of the text instead.
    Size box(req.dimensions.width > 0 ? req.dimensions.width : textWidth,
             req.dimensions.height > 0 ? req.dimensions.height : textHeight);
    result.size = box;

    // Pixels round up so that a fractional box is covered: width 100.2 gives 101 pixels, while
    // result.size stays 100.2. With an empty box the lines and size are still returned, without a
    // surface.
    int pw = static_cast<int>(std::ceil(box.width));
    int ph = static_cast<int>(std::ceil(box.height));
    if (pw <= 0 || ph <= 0) return result;
    SurfacePtr target = createRGBASurface(pw, ph);
    if (!target) {
        log("LabelTTF: cannot make a %dx%d surface", pw, ph);
        return result;
    }
    // White everywhere, fully transparent: the glyphs only set alpha.
    fillSurface(target.get(), Color4B{255, 255, 255, 0});
    SDL_LockSurface(target.get());

    float top = blockOffsetY(req.vAlign, textHeight, box.height);
    const SDL_Color white{255, 255, 255, 255};
    for (std::size_t i = 0; i < result.lines.size(); ++i) {
        const TextLine& l = result.lines[i];
        if (l.end <= l.begin) continue;
        std::string utf8 = encodeRange(chars, l.begin, l.end);
        SurfacePtr line(TTF_RenderUTF8_Blended(font, utf8.c_str(), white));
        if (!line) continue;  // only blanks, or a glyph the font cannot draw
        int x = static_cast<int>(std::lround(lineOffsetX(req.hAlign, l.width, box.width)));
        int y = static_cast<int>(std::lround(top + result.lineHeight * static_cast<float>(i)));
        compositeLine(line.get(), target.get(), x, y);
    }
    SDL_UnlockSurface(target.get());
    result.surface = std::move(target);
    return result;
}

}  // namespace engine
