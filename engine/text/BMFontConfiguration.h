#pragma once
// A parsed AngelCode BMFont text descriptor (.fnt), the subset described in
// docs/formats/bitmap-font.md. Loaded descriptors are cached by resource name.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/base/Ref.h"

namespace engine {

struct BMFontGlyph {
    int x = 0, y = 0, width = 0, height = 0;
    int xoffset = 0, yoffset = 0, xadvance = 0;
    int page = 0;
};

class BMFontConfiguration : public Ref {
public:
    // Parses descriptor text. `fntName` is the descriptor's resource name; page files are
    // resolved against its folder. Null (with a log line) when the text is not a font.
    static RefPtr<BMFontConfiguration> parse(const std::string& text, const std::string& fntName);
    // Reads and parses a descriptor from the resource roots, reusing an earlier load of
    // the same file.
    static RefPtr<BMFontConfiguration> load(const std::string& fntName);
    static void purgeCache();

    const BMFontGlyph* getGlyph(char32_t code) const;
    int getKerning(char32_t first, char32_t second) const;

    std::string face;
    int size = 0;
    int lineHeight = 0;
    int base = 0;
    int scaleW = 0, scaleH = 0;
    // Page id -> resource name of the page image (already joined with the .fnt's folder).
    std::map<int, std::string> pages;
    std::unordered_map<char32_t, BMFontGlyph> glyphs;
    std::unordered_map<std::uint64_t, int> kernings;

    bool init() { return true; }
};

}  // namespace engine
