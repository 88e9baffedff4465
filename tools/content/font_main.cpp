// pavix_font: renders a bitmap font (AngelCode text .fnt + one PNG page) from a TrueType
// font, with a vertical fill gradient, an outline and a small drop shadow to the lower right
// (the game's light comes from the top left).
//   pavix_font --font F.ttf [--fallback G.ttf] --size N --chars UTF8 --fill RRGGBB
//              [--fill2 RRGGBB] --outline RRGGBB --outline-width N [--shadow RRGGBBAA]
//              --out DIR/name.fnt [--sample sample.png --sample-text UTF8]
// The page is written next to the descriptor as name_0.png.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "SheetPacker.h"

namespace {

// Channels are ints rather than bytes so that tint can subtract one colour from another and go
// below zero on the way. The default is opaque white.
struct Rgba {
    int r = 255, g = 255, b = 255, a = 255;
};

// Accepts exactly 6 or 8 characters, and six digits get an alpha of 255 shifted in at the low end.
// "ff8000" becomes 0xff8000ff, hence r 255, g 128, b 0, a 255. On a wrong length out keeps its old
// value.
bool parseColor(const std::string& text, Rgba& out) {
    if (text.size() != 6 && text.size() != 8) return false;
    unsigned long v = std::strtoul(text.c_str(), nullptr, 16);
    if (text.size() == 6) v = (v << 8) | 0xff;
    out = {static_cast<int>((v >> 24) & 0xff), static_cast<int>((v >> 16) & 0xff),
           static_cast<int>((v >> 8) & 0xff), static_cast<int>(v & 0xff)};
    return true;
}

// The lead byte gives the sequence length and the top bits of the code point; each further byte
// adds six bits. For the bytes C3 A9 the length is 2, cp starts at 3 and ends as (3 << 6) | 0x29 =
// 0xE9. A sequence cut off by the end of the string stops at the last byte instead of reading past
// it.
std::vector<char32_t> decodeUtf8(const std::string& s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1f) : len == 3 ? (c & 0x0f) : (c & 0x07);
        for (int k = 1; k < len && i + k < s.size(); ++k) cp = (cp << 6) | (s[i + k] & 0x3f);
        out.push_back(cp);
        i += static_cast<size_t>(len);
    }
    return out;
}

// The inverse of decodeUtf8, needed because the glyphs are rendered through SDL_ttf's UTF-8 text
// call. U+20AC takes the three-byte branch and gives E2 82 AC.
std::string encodeUtf8(char32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xc0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3f));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xe0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        s += static_cast<char>(0x80 | (cp & 0x3f));
    } else {
        s += static_cast<char>(0xf0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        s += static_cast<char>(0x80 | (cp & 0x3f));
    }
    return s;
}

// Renders text in white into an RGBA image; null surface gives an empty image.
content::Image renderWhite(TTF_Font* font, const std::string& text) {
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), white);
    content::Image img;
    if (!s) return img;
    // ABGR8888 lies in memory as R, G, B, A on a little-endian machine, the byte order that tint
    // and alphaBox index into.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(s);
    if (!rgba) return img;
    img = content::Image(rgba->w, rgba->h);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are copied one at a time because the surface's pitch may be larger than width * 4.
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        std::copy(row, row + rgba->w * 4, img.at(0, y));
    }
    SDL_FreeSurface(rgba);
    return img;
}

// Finds the smallest box around all pixels with any alpha. Both corners are inclusive, so a width
// is x1 - x0 + 1. An image without ink returns false and leaves x1 and y1 at -1.
bool alphaBox(const content::Image& img, int& x0, int& y0, int& x1, int& y1) {
    x0 = img.width, y0 = img.height, x1 = -1, y1 = -1;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (img.at(x, y)[3] > 0) {
                x0 = std::min(x0, x), y0 = std::min(y0, y);
                x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    return x1 >= 0;
}

// Replaces the colour of every pixel and keeps its shape, which lives in the alpha. The gradient
// runs from row y0 over height rows, and rows outside take the nearer end colour. A height of 1
// gives a flat top colour. Only top's alpha scales the coverage; bottom's is not used.
void tint(content::Image& img, const Rgba& top, const Rgba& bottom, int y0, int height) {
    for (int y = 0; y < img.height; ++y) {
        // With y0 = 10 and height = 5, row 12 gives t = 2 / 4 = 0.5. A red going from 255 to 55 is
        // then 155.
        float t = height > 1 ? std::clamp(float(y - y0) / float(height - 1), 0.f, 1.f) : 0.f;
        int r = int(top.r + (bottom.r - top.r) * t + 0.5f);
        int g = int(top.g + (bottom.g - top.g) * t + 0.5f);
        int b = int(top.b + (bottom.b - top.b) * t + 0.5f);
        for (int x = 0; x < img.width; ++x) {
            std::uint8_t* p = img.at(x, y);
            p[0] = std::uint8_t(r), p[1] = std::uint8_t(g), p[2] = std::uint8_t(b);
            p[3] = std::uint8_t(p[3] * top.a / 255);
        }
    }
}

// One entry of the descriptor. The offsets run from the pen position and the top of the line to
// the cropped image's top left corner. An image of width 0 means the glyph only advances the pen
// and takes no place on the page.
struct Glyph {
    char32_t code = 0;
    content::Image image;
    int xoffset = 0, yoffset = 0, xadvance = 0;
};

}  // namespace

// Reads the options, renders each character into a cropped glyph, packs the glyphs into a page,
// then writes the page, the descriptor and the optional sample. Bad options exit with 2, later
// failures with 1.
int main(int argc, char** argv) {
    std::map<std::string, std::string> opt;
    // Arguments are read strictly in name and value pairs. A last name without a value is ignored,
    // and a repeated option keeps its last value.
    for (int i = 1; i + 1 < argc; i += 2) opt[argv[i]] = argv[i + 1];
    for (const char* k : {"--font", "--size", "--chars", "--fill", "--outline", "--out"}) {
        if (!opt.count(k)) {
            std::fprintf(stderr, "%s: missing %s\n", argv[0], k);
            return 2;
        }
    }
    // The shadow starts with alpha 0, which is what turns it off when --shadow is not given.
    Rgba fill, fill2, outline, shadow{0, 0, 0, 0};
    // Optional names are looked up with count first, because opt[...] would insert an empty entry.
    // Without --fill2 the fill colour serves as both ends, so the gradient is flat.
    if (!parseColor(opt["--fill"], fill) || !parseColor(opt["--outline"], outline) ||
        !parseColor(opt.count("--fill2") ? opt["--fill2"] : opt["--fill"], fill2) ||
        (opt.count("--shadow") && !parseColor(opt["--shadow"], shadow))) {
        std::fprintf(stderr, "%s: bad colour\n", argv[0]);
        return 2;
    }
    const int size = std::atoi(opt["--size"].c_str());
    const int ow = opt.count("--outline-width") ? std::atoi(opt["--outline-width"].c_str()) : 2;
    namespace fs = std::filesystem;
    const fs::path fntPath = opt["--out"];
    const std::string pageName = fntPath.stem().string() + "_0.png";

    if (TTF_Init() != 0) {
        std::fprintf(stderr, "%s: TTF_Init: %s\n", argv[0], TTF_GetError());
        return 1;
    }
    // The outline width is a setting of the font object, so the fill and the outline each need
    // their own handle on the same file.
    TTF_Font* fillFont = TTF_OpenFont(opt["--font"].c_str(), size);
    TTF_Font* lineFont = TTF_OpenFont(opt["--font"].c_str(), size);
    TTF_Font* fbFill =
        opt.count("--fallback") ? TTF_OpenFont(opt["--fallback"].c_str(), size) : nullptr;
    TTF_Font* fbLine =
        opt.count("--fallback") ? TTF_OpenFont(opt["--fallback"].c_str(), size) : nullptr;
    if (!fillFont || !lineFont) {
        std::fprintf(stderr, "%s: cannot open %s: %s\n", argv[0], opt["--font"].c_str(),
                     TTF_GetError());
        return 1;
    }
    for (TTF_Font* f : {fillFont, lineFont, fbFill, fbLine})
        if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    // The fallback face has no bold cut; embolden it to sit with the bold digits.
    for (TTF_Font* f : {fbFill, fbLine})
        if (f) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    // Must happen before any glyph is rendered from lineFont. The fill fonts keep an outline of 0,
    // and the metrics are read from them.
    TTF_SetFontOutline(lineFont, ow);
    if (fbLine) TTF_SetFontOutline(fbLine, ow);

    const int ascent = TTF_FontAscent(fillFont);
    // The outline adds ow above and below the font's own height, and base moves down by the same
    // ow at the top. With ow = 2 an ascent of 30 gives a base of 32.
    const int lineHeight = TTF_FontHeight(fillFont) + 2 * ow;
    const int base = ascent + ow;
    // The shadow's shift grows with the outline: ow = 2 gives 2 pixels, ow = 4 gives 3.
    const int sdx = 1 + ow / 2, sdy = 1 + ow / 2;  // shadow towards the lower right

    std::vector<Glyph> glyphs;
    for (char32_t code : decodeUtf8(opt["--chars"])) {
        TTF_Font* fFill = fillFont;
        TTF_Font* fLine = lineFont;
        // The fallback is used only when the main font lacks the character and the fallback has
        // it. Fill and line font are switched together, since the placement below assumes both
        // renderings show the same shape.
        if (!TTF_GlyphIsProvided32(fillFont, code) && fbFill &&
            TTF_GlyphIsProvided32(fbFill, code)) {
            fFill = fbFill;
            fLine = fbLine;
        }
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        if (TTF_GlyphMetrics32(fFill, code, &minx, &maxx, &miny, &maxy, &advance) != 0) {
            std::fprintf(stderr, "%s: no glyph U+%04X\n", argv[0], unsigned(code));
            return 1;
        }
        Glyph g;
        g.code = code;
        // The outline widens every glyph, so the pen moves ow further than the font asks.
        g.xadvance = advance + ow;
        // A space has no ink and would fail the alphaBox test below, so it is stored with its
        // advance alone.
        if (code == U' ') {
            glyphs.push_back(std::move(g));
            continue;
        }
        const std::string text = encodeUtf8(code);
        content::Image fillImg = renderWhite(fFill, text);
        content::Image lineImg = renderWhite(fLine, text);
        int fx0, fy0, fx1, fy1, lx0, ly0, lx1, ly1;
        if (!alphaBox(fillImg, fx0, fy0, fx1, fy1) || !alphaBox(lineImg, lx0, ly0, lx1, ly1)) {
            std::fprintf(stderr, "%s: empty glyph U+%04X\n", argv[0], unsigned(code));
            return 1;
        }
        // The canvas leaves a border on all sides, plus the shadow's shift on the right and
        // bottom, so nothing drawn below is cut off. The crop removes the unused part.
        const int margin = ow + 4;
        content::Image canvas(lineImg.width + 2 * margin + sdx, lineImg.height + 2 * margin + sdy);
        // Where the fill's surface goes so that its ink sits ow inside the outline's ink.
        const int placeX = margin + lx0 + ow - fx0;
        const int placeY = margin + ly0 + ow - fy0;
        // The fill surface's own origin: its top is the line's top, its pen after any
        // negative left bearing.
        const int penX = placeX + std::max(0, -minx);
        // The line starts ow above the fill surface, matching base = ascent + ow, so the glyphs
        // share one baseline.
        const int lineTop = placeY - ow;

        // tint works in place, so shadow and outline each get a copy of the same outlined
        // silhouette.
        content::Image shadowImg = lineImg;
        tint(shadowImg, shadow, shadow, 0, 1);
        content::Image outlineImg = lineImg;
        tint(outlineImg, outline, outline, 0, 1);
        // The gradient spans this glyph's own ink rows, so a low glyph such as a comma also runs
        // through both colours.
        tint(fillImg, fill, fill2, fy0, fy1 - fy0 + 1);
        // Drawn from back to front: the shadow, the outline over it, the fill on top.
        if (shadow.a > 0) content::blendOver(shadowImg, canvas, margin + sdx, margin + sdy);
        content::blendOver(outlineImg, canvas, margin, margin);
        content::blendOver(fillImg, canvas, placeX, placeY);

        int cx0, cy0, cx1, cy1;
        alphaBox(canvas, cx0, cy0, cx1, cy1);
        g.image = content::Image(cx1 - cx0 + 1, cy1 - cy0 + 1);
        for (int y = cy0; y <= cy1; ++y)
            for (int x = cx0; x <= cx1; ++x)
                std::copy(canvas.at(x, y), canvas.at(x, y) + 4, g.image.at(x - cx0, y - cy0));
        // May be negative: with the canvas ink starting at 6 and the pen at 7, the offset is -1
        // and the outline reaches left of the pen.
        g.xoffset = cx0 - penX;
        g.yoffset = cy0 - lineTop;
        glyphs.push_back(std::move(g));
    }

    std::vector<content::PackedFrame> frames;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        // Glyphs without an image stay out of the packing but still get a line in the descriptor.
        if (glyphs[i].image.width == 0) continue;
        char name[32];
        // The code point is the frame's name, padded to eight digits so that sorting by name is
        // also sorting by code: 'A' is "00000065".
        std::snprintf(name, sizeof name, "%08u", unsigned(glyphs[i].code));
        frames.push_back({name, glyphs[i].image, 0, 0});
    }
    // Two clear pixels between glyphs: a filtered sample at a glyph's edge, even scaled
    // down, then reads only transparency, never the neighbour's outline.
    constexpr int kGlyphSpacing = 2;
    content::PackedSheet sheet;
    if (!content::packFrames(frames, kGlyphSpacing, sheet)) {
        std::fprintf(stderr, "%s: glyphs do not fit\n", argv[0]);
        return 1;
    }
    // Turns frame names back into code points to find each glyph's place. The explicit base 10
    // matters, as base 0 would read the leading zeros as octal.
    std::map<char32_t, std::pair<int, int>> where;
    for (const auto& f : sheet.frames)
        where[char32_t(std::strtoul(f.name.c_str(), nullptr, 10))] = {f.x, f.y};

    fs::create_directories(fntPath.parent_path());
    // The page goes first, so when it cannot be written the descriptor is left untouched.
    if (!content::writePng(content::renderSheet(sheet),
                           (fntPath.parent_path() / pageName).string()))
        return 1;
    std::ostringstream fnt;
    fnt << "info face=\"" << TTF_FontFaceFamilyName(fillFont) << "\" size=" << size
        << " bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0"
        << " spacing=" << kGlyphSpacing << "," << kGlyphSpacing << "\n"
        << "common lineHeight=" << lineHeight << " base=" << base << " scaleW=" << sheet.width
        << " scaleH=" << sheet.height << " pages=1 packed=0\n"
        << "page id=0 file=\"" << pageName << "\"\n"
        << "chars count=" << glyphs.size() << "\n";
    for (const auto& g : glyphs) {
        auto it = where.find(g.code);
        // A glyph that was not packed gets 0,0, which does no harm with its width and height of 0.
        int x = it == where.end() ? 0 : it->second.first;
        int y = it == where.end() ? 0 : it->second.second;
        fnt << "char id=" << unsigned(g.code) << " x=" << x << " y=" << y
            << " width=" << g.image.width << " height=" << g.image.height
            << " xoffset=" << g.xoffset << " yoffset=" << g.yoffset << " xadvance=" << g.xadvance
            << " page=0 chnl=15\n";
    }
    // Binary mode keeps the line ends as plain "\n" on every platform.
    std::ofstream out(fntPath, std::ios::binary | std::ios::trunc);
    out << fnt.str();
    // Catches a failed open as well, because writing to such a stream leaves it in the failed
    // state.
    if (!out) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], fntPath.c_str());
        return 1;
    }

    // A sample line drawn from the page with the descriptor's own numbers: a check by eye
    // that offsets and advances are right.
    if (opt.count("--sample")) {
        std::vector<char32_t> text =
            decodeUtf8(opt.count("--sample-text") ? opt["--sample-text"] : opt["--chars"]);
        // Sums the advances exactly as the drawing loop below does, so both must skip characters
        // without a glyph in the same way.
        int width = 8;
        for (char32_t c : text)
            for (const auto& g : glyphs)
                if (g.code == c) width += g.xadvance;
        content::Image sample(width + 8, lineHeight + 8);
        for (auto& px : sample.rgba) px = 0;
        for (int y = 0; y < sample.height; ++y)
            for (int x = 0; x < sample.width; ++x) {
                std::uint8_t* p = sample.at(x, y);
                p[0] = 0x6b, p[1] = 0x5b, p[2] = 0x8c, p[3] = 255;
            }
        // Pen and line top both start 4 pixels in. Each glyph is drawn at the pen plus its
        // offsets, and only then does the pen advance.
        int pen = 4;
        for (char32_t c : text)
            for (const auto& g : glyphs)
                if (g.code == c) {
                    content::blendOver(g.image, sample, pen + g.xoffset, 4 + g.yoffset);
                    pen += g.xadvance;
                }
        if (!content::writePng(sample, opt["--sample"])) return 1;
    }
    for (TTF_Font* f : {fillFont, lineFont, fbFill, fbLine})
        if (f) TTF_CloseFont(f);
    TTF_Quit();
    return 0;
}
