/*
 * Turns text bitmap font descriptors into page, glyph and kerning tables, and shares each parsed
 * font through a map keyed by resolved path. Loading resolves the name, answers from the map if it
 * can, and otherwise hands the file's text to the parser. The parser cuts it into lines, splits
 * each into a tag and key=value pairs, and fills the tables by tag. The map has no lock, so
 * loading and purging must not overlap across threads.
 */
#include "engine/text/BMFontConfiguration.h"

#include <charconv>
#include <string_view>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {
namespace {

// The first code fills the high 32 bits, so order matters: (0x41, 0x56) gives 0x4100000056, while
// (0x56, 0x41) gives 0x5600000041.
std::uint64_t kerningKey(char32_t a, char32_t b) {
    return (static_cast<std::uint64_t>(a) << 32) | static_cast<std::uint64_t>(b);
}

// One descriptor line: its tag and its key=value pairs (quotes removed from strings).
struct FntLine {
    // These views point into the text given to parse, so whatever outlives that call must be
    // copied into a std::string.
    std::string_view tag;
    std::vector<std::pair<std::string_view, std::string_view>> pairs;

    // The first of duplicate keys wins.
    std::optional<std::string_view> get(std::string_view key) const {
        for (const auto& [k, v] : pairs) {
            if (k == key) return v;
        }
        return std::nullopt;
    }
    std::optional<int> getInt(std::string_view key) const {
        auto v = get(key);
        if (!v) return std::nullopt;
        int out = 0;
        // Reading stops at the first character that is no digit, so "12,5" gives 12; a leading '+'
        // or a number too large for int gives nullopt.
        auto [ptr, ec] = std::from_chars(v->data(), v->data() + v->size(), out);
        if (ec != std::errc() || ptr == v->data()) return std::nullopt;
        return out;
    }
    int intOr(std::string_view key, int def) const { return getInt(key).value_or(def); }
};

// Lines are cut at '\n' only; counting '\r' as blank keeps it out of tags and unquoted values in
// CRLF files.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// For example, page id=0 file="a b.png" gives the tag page and the pairs (id, 0) and (file, a
// b.png).
FntLine splitLine(std::string_view line) {
    FntLine out;
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < line.size() && isBlank(line[i])) ++i;
    };
    skipBlanks();
    std::size_t tagStart = i;
    while (i < line.size() && !isBlank(line[i])) ++i;
    out.tag = line.substr(tagStart, i - tagStart);
    while (true) {
        skipBlanks();
        if (i >= line.size()) break;
        std::size_t keyStart = i;
        while (i < line.size() && line[i] != '=' && !isBlank(line[i])) ++i;
        std::string_view key = line.substr(keyStart, i - keyStart);
        if (i >= line.size() || line[i] != '=') continue;  // a bare word: ignored
        ++i;
        std::string_view value;
        if (i < line.size() && line[i] == '"') {
            std::size_t close = line.find('"', i + 1);
            // An unclosed quote takes the rest of the line; i then ends one past the size, which
            // the bounds tests above allow for.
            if (close == std::string_view::npos) close = line.size();
            value = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            std::size_t valueStart = i;
            while (i < line.size() && !isBlank(line[i])) ++i;
            value = line.substr(valueStart, i - valueStart);
        }
        out.pairs.emplace_back(key, value);
    }
    return out;
}

// Compares whole path components, so "a..b.png" passes while "x/../b.png" is refused.
bool isSafePageFile(std::string_view file) {
    if (file.empty() || file.front() == '/' || file.find('\\') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    while (start <= file.size()) {
        std::size_t slash = file.find('/', start);
        if (slash == std::string_view::npos) slash = file.size();
        if (file.substr(start, slash - start) == "..") return false;
        start = slash + 1;
    }
    return true;
}

std::map<std::string, RefPtr<BMFontConfiguration>>& cache() {
    static std::map<std::string, RefPtr<BMFontConfiguration>> c;
    return c;
}

}  // namespace

// Lines may come in any order, since the required ones are checked only after the loop. A repeated
// page id, character or kerning pair overwrites the earlier one.
RefPtr<BMFontConfiguration> BMFontConfiguration::parse(const std::string& text,
                                                       const std::string& fntName) {
    auto font = makeRef<BMFontConfiguration>();
    std::size_t slash = fntName.rfind('/');
    // Keeps the trailing slash: "fonts/a.fnt" gives "fonts/", and a bare "a.fnt" gives an empty
    // folder.
    std::string folder = slash == std::string::npos ? "" : fntName.substr(0, slash + 1);
    bool haveCommon = false;

    std::string_view all(text);
    std::size_t pos = 0;
    while (pos < all.size()) {
        std::size_t eol = all.find('\n', pos);
        if (eol == std::string_view::npos) eol = all.size();
        FntLine line = splitLine(all.substr(pos, eol - pos));
        // Must advance before the tag is handled, or a continue below would read the same line for
        // ever.
        pos = eol + 1;

        if (line.tag == "info") {
            font->face = std::string(line.get("face").value_or(""));
            font->size = line.intOr("size", 0);
        } else if (line.tag == "common") {
            font->lineHeight = line.intOr("lineHeight", 0);
            font->base = line.intOr("base", 0);
            font->scaleW = line.intOr("scaleW", 0);
            font->scaleH = line.intOr("scaleH", 0);
            haveCommon = true;
        } else if (line.tag == "page") {
            auto id = line.getInt("id");
            auto file = line.get("file");
            if (!id || !file) {
                log("BMFont %s: page line without id or file", fntName.c_str());
                continue;
            }
            if (!isSafePageFile(*file)) {
                log("BMFont %s: page file \"%.*s\" leaves the font's folder; ignored",
                    fntName.c_str(), static_cast<int>(file->size()), file->data());
                continue;
            }
            font->pages[*id] = folder + std::string(*file);
        } else if (line.tag == "char") {
            auto id = line.getInt("id");
            // A negative id would turn into a huge code in the cast to char32_t.
            if (!id || *id < 0) continue;
            BMFontGlyph g;
            g.x = line.intOr("x", 0);
            g.y = line.intOr("y", 0);
            g.width = line.intOr("width", 0);
            g.height = line.intOr("height", 0);
            g.xoffset = line.intOr("xoffset", 0);
            g.yoffset = line.intOr("yoffset", 0);
            g.xadvance = line.intOr("xadvance", 0);
            g.page = line.intOr("page", 0);
            // One negative side empties the whole rectangle, but the glyph keeps its xadvance.
            if (g.width < 0 || g.height < 0) g.width = g.height = 0;
            font->glyphs[static_cast<char32_t>(*id)] = g;
        } else if (line.tag == "kerning") {
            auto first = line.getInt("first"), second = line.getInt("second");
            auto amount = line.getInt("amount");
            // Only the codes must not be negative; a negative amount is a valid kerning.
            if (!first || !second || !amount || *first < 0 || *second < 0) continue;
            font->kernings[kerningKey(static_cast<char32_t>(*first),
                                      static_cast<char32_t>(*second))] = *amount;
        }
    }

    if (!haveCommon || font->lineHeight <= 0) {
        log("BMFont %s: no common line with a positive lineHeight", fntName.c_str());
        return nullptr;
    }
    if (font->pages.empty()) {
        log("BMFont %s: no page", fntName.c_str());
        return nullptr;
    }
    return font;
}

RefPtr<BMFontConfiguration> BMFontConfiguration::load(const std::string& fntName) {
    std::string full = FileUtils::getInstance().fullPathForFilename(fntName);
    if (full.empty()) {
        log("BMFont: font file %s not found", fntName.c_str());
        return nullptr;
    }
    auto& c = cache();
    // Names that resolve to the same path share one object.
    if (auto it = c.find(full); it != c.end()) return it->second;
    auto bytes = FileUtils::getInstance().getFileData(full);
    if (!bytes) {
        log("BMFont: cannot read font file %s", fntName.c_str());
        return nullptr;
    }
    auto font = parse(*bytes, fntName);
    // Failures are not stored, so the next load of that name reads the file again.
    if (font) c[full] = font;
    return font;
}

// Drops only the map's references; a font still held through another RefPtr lives on, and a later
// load parses a new object.
void BMFontConfiguration::purgeCache() {
    cache().clear();
}

// The pointer leads into this font's own table, so it must not outlive the font. Null means no
// entry, unlike a glyph of zero size.
const BMFontGlyph* BMFontConfiguration::getGlyph(char32_t code) const {
    auto it = glyphs.find(code);
    return it == glyphs.end() ? nullptr : &it->second;
}

int BMFontConfiguration::getKerning(char32_t first, char32_t second) const {
    auto it = kernings.find(kerningKey(first, second));
    return it == kernings.end() ? 0 : it->second;
}

}  // namespace engine
