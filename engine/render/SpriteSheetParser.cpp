// Sprite-sheet property lists.
#include "engine/render/SpriteSheetParser.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"

namespace engine {

namespace {

// The numbers of a brace expression in order, checking that braces balance and that only
// numbers, commas, braces and spaces appear.
bool braceNumbers(std::string_view text, std::vector<float>& out, int expectedDepth) {
    out.clear();
    int depth = 0, maxDepth = 0;
    // strtof needs a terminating null, which a string_view does not promise, hence the copy.
    std::string buf(text);
    const char* p = buf.c_str();
    // True just after an opening brace or a comma, the only places a number may stand. "{1 2}"
    // fails at the 2. How many numbers were found is left to the callers to check.
    bool wantNumber = false;
    while (*p) {
        char c = *p;
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++p;
        } else if (c == '{') {
            ++depth;
            maxDepth = std::max(maxDepth, depth);
            wantNumber = true;
            ++p;
        } else if (c == '}') {
            // Stops at once on a closing brace with no partner, so "}{" cannot pass by balancing
            // out at the end.
            if (--depth < 0) return false;
            wantNumber = false;
            ++p;
        } else if (c == ',') {
            wantNumber = true;
            ++p;
        } else {
            if (!wantNumber || depth == 0) return false;
            char* end = nullptr;
            float v = std::strtof(p, &end);
            // strtof also reads "inf" and "nan", and returns infinity on overflow; the finite
            // check refuses them all.
            if (end == p || !std::isfinite(v)) return false;
            out.push_back(v);
            wantNumber = false;
            p = end;
        }
    }
    // The deepest nesting must match exactly: "{1,2}" passes for a point with depth 1 but fails
    // for a rectangle, which needs 2.
    return depth == 0 && maxDepth == expectedDepth;
}

// The view points into the XML document's memory and must not outlive it. A node without text
// gives an empty view.
std::string_view textOf(const pugi::xml_node& n) {
    return n.child_value();
}

// The value element after <key>name</key> in a plist dictionary, or an empty node.
pugi::xml_node dictValue(const pugi::xml_node& dict, const char* name) {
    // Keys and values are siblings in turn, so the value is whatever node follows the key. The
    // first of any duplicate keys wins, and an empty dict node simply finds nothing.
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key"))
        if (std::strcmp(k.child_value(), name) == 0) return k.next_sibling();
    return {};
}

// Frame entries may spell a key in two ways; the first spelling wins when both are present, and an
// empty node means neither is.
pugi::xml_node firstOf(const pugi::xml_node& dict, const char* a, const char* b) {
    pugi::xml_node v = dictValue(dict, a);
    return v ? v : dictValue(dict, b);
}

// A property list writes a boolean as an element whose name is the value, so the name is tested
// first. Text must match exactly: "True" or "yes" counts as false.
bool readBool(const pugi::xml_node& v) {
    std::string_view name = v.name();
    if (name == "true") return true;
    if (name == "string" || name == "integer") {
        std::string_view t = textOf(v);
        return t == "true" || t == "1";
    }
    return false;
}

}  // namespace

// On failure out is left untouched, so callers keep the default they put there. The size and
// rectangle versions do the same.
bool parsePlistPoint(std::string_view text, Vec2& out) {
    std::vector<float> n;
    if (!braceNumbers(text, n, 1) || n.size() != 2) return false;
    out = Vec2(n[0], n[1]);
    return true;
}

// Zero and negative sizes pass here; parseSpriteSheet rejects them where they matter.
bool parsePlistSize(std::string_view text, Size& out) {
    Vec2 p;
    if (!parsePlistPoint(text, p)) return false;
    out = Size(p.x, p.y);
    return true;
}

bool parsePlistRect(std::string_view text, Rect& out) {
    std::vector<float> n;
    if (!braceNumbers(text, n, 2) || n.size() != 4) return false;
    out = Rect(n[0], n[1], n[2], n[3]);
    return true;
}

std::optional<SpriteSheet> parseSpriteSheet(std::string_view xml, const std::string& nameForLog) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        log("SpriteFrameCache: \"%s\" is not a property list: %s", nameForLog.c_str(),
            parsed.description());
        return std::nullopt;
    }
    // pugixml returns an empty node when asked for a child of an empty one, so the chain needs no
    // check between steps.
    pugi::xml_node root = doc.child("plist").child("dict");
    pugi::xml_node frames = root ? dictValue(root, "frames") : pugi::xml_node();
    if (!frames || std::strcmp(frames.name(), "dict") != 0) {
        log("SpriteFrameCache: \"%s\" has no \"frames\" dictionary", nameForLog.c_str());
        return std::nullopt;
    }
    SpriteSheet sheet;
    if (pugi::xml_node meta = dictValue(root, "metadata")) {
        // An empty format text gives -1 and a non-numeric one gives 0, so both are refused by the
        // range check below.
        if (pugi::xml_node f = dictValue(meta, "format")) sheet.format = f.text().as_int(-1);
        if (pugi::xml_node t = dictValue(meta, "textureFileName"))
            sheet.textureFileName = textOf(t);
        if (pugi::xml_node s = dictValue(meta, "size"))
            parsePlistSize(textOf(s), sheet.textureSize);
    }
    if (sheet.format < 1 || sheet.format > 3) {
        log("SpriteFrameCache: \"%s\" has sprite-sheet format %d, which is not read",
            nameForLog.c_str(), sheet.format);
        return std::nullopt;
    }
    for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key")) {
        std::string name = k.child_value();
        pugi::xml_node d = k.next_sibling();
        // A last key with no value gives an empty node, whose name is an empty string, so it is
        // skipped here too.
        if (std::strcmp(d.name(), "dict") != 0) {
            log("SpriteFrameCache: frame \"%s\" of \"%s\" is no dictionary, skipped", name.c_str(),
                nameForLog.c_str());
            continue;
        }
        SpriteSheetFrame f;
        f.name = name;
        pugi::xml_node rect = firstOf(d, "frame", "textureRect");
        // The rectangle is the one thing a frame cannot do without. A bad one costs only this
        // frame; the rest of the sheet is still read.
        if (!rect || !parsePlistRect(textOf(rect), f.rect) || f.rect.size.width <= 0 ||
            f.rect.size.height <= 0) {
            log("SpriteFrameCache: frame \"%s\" of \"%s\" has no usable rectangle, skipped",
                name.c_str(), nameForLog.c_str());
            continue;
        }
        if (pugi::xml_node r = firstOf(d, "rotated", "textureRotated")) f.rotated = readBool(r);
        pugi::xml_node offset = firstOf(d, "offset", "spriteOffset");
        if (offset && !parsePlistPoint(textOf(offset), f.offset)) {
            log("SpriteFrameCache: frame \"%s\" of \"%s\": bad offset, using {0,0}", name.c_str(),
                nameForLog.c_str());
            f.offset = Vec2();
        }
        // Set before the lookup, so a frame without a source size counts as untrimmed.
        f.sourceSize = f.rect.size;
        pugi::xml_node source = firstOf(d, "sourceSize", "spriteSourceSize");
        if (source && (!parsePlistSize(textOf(source), f.sourceSize) || f.sourceSize.width <= 0 ||
                       f.sourceSize.height <= 0)) {
            log("SpriteFrameCache: frame \"%s\" of \"%s\": bad sourceSize, using the frame's",
                name.c_str(), nameForLog.c_str());
            // The reset is needed because a well-formed but unusable size such as "{0,0}" has
            // already overwritten the default.
            f.sourceSize = f.rect.size;
        }
        sheet.frames.push_back(std::move(f));
    }
    return sheet;
}

}  // namespace engine
