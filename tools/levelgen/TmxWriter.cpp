/*
 * Builds the whole map file as one string, from the header and tile set through the layers to the
 * object group. Layer ids run from 1 in writing order and the object group takes the next one, so
 * the optional fifth layer shifts the ids after it. The text depends on nothing but the level,
 * which lets the generate and check commands compare it byte for byte with a file on disk.
 */
#include "levelgen/TmxWriter.h"

#include <cstdint>
#include <vector>

namespace levelgen {
namespace {

constexpr int kTilePixels = 68;

// Tiles are stored row by row, so the vector must hold at least width * height entries. A 2 x 2
// board of 1 to 4 is written as "1,2," and then "3,4".
void appendCsv(std::string& out, const std::vector<std::uint32_t>& tiles, int width, int height) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            out += std::to_string(tiles[static_cast<std::size_t>(y * width + x)]);
            // Tiled ends every row with a comma except the very last one.
            if (x + 1 < width || y + 1 < height) out += ',';
        }
        out += '\n';
    }
}

void appendLayer(std::string& out, int id, const char* name, bool visible,
                 const std::vector<std::uint32_t>& tiles, int width, int height) {
    out += " <layer id=\"" + std::to_string(id) + "\" name=\"" + name + "\" width=\"" +
           std::to_string(width) + "\" height=\"" + std::to_string(height) + "\"";
    // Only a hidden layer gets the attribute, since visible is the default in the format.
    if (!visible) out += " visible=\"0\"";
    out += ">\n  <data encoding=\"csv\">\n";
    appendCsv(out, tiles, width, height);
    // The closing tag has no indent because Tiled puts it at the start of the line, right after
    // the CSV rows.
    out += "</data>\n </layer>\n";
}

}  // namespace

// Goes through the source once and appends to a new string, so the ampersands it adds are never
// escaped again.
std::string escapeXmlAttribute(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            // An XML parser turns a raw line break or tab in an attribute value into a space; a
            // character reference keeps it through a read.
            case '\n':
                out += "&#10;";
                break;
            case '\r':
                out += "&#13;";
                break;
            case '\t':
                out += "&#9;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string writeTmx(const LevelModel& level) {
    const int w = level.width;
    const int h = level.height;
    const int layerCount = level.hasSpecial2 ? 5 : 4;
    // The object group shares the id sequence of the tile layers: it gets 5 after four layers and
    // 6 after five.
    const int groupId = layerCount + 1;

    std::string out;
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out +=
        "<map version=\"1.8\" tiledversion=\"1.8.2\" orientation=\"orthogonal\" "
        "renderorder=\"right-down\" width=\"" +
        std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" tilewidth=\"" +
        std::to_string(kTilePixels) + "\" tileheight=\"" + std::to_string(kTilePixels) +
        "\" infinite=\"0\" nextlayerid=\"" + std::to_string(groupId + 1) +
        "\" nextobjectid=\"2\">\n";
    // These numbers must agree with each other: 8 columns of 68 pixels make 544, and 8 x 8 tiles
    // make 64.
    out +=
        " <tileset firstgid=\"1\" name=\"pavix\" tilewidth=\"68\" tileheight=\"68\" "
        "tilecount=\"64\" columns=\"8\">\n";
    out += "  <image source=\"tileset.png\" width=\"544\" height=\"544\"/>\n";
    out += " </tileset>\n";
    appendLayer(out, 1, "bgLayer", true, level.bg, w, h);
    appendLayer(out, 2, "collisionLayer", false, level.collision, w, h);
    appendLayer(out, 3, "itemLayer", false, level.item, w, h);
    appendLayer(out, 4, "specialLayer", false, level.special, w, h);
    // Written only when the level has it, so that a level read without this layer doesn't gain one
    // of zeros.
    if (level.hasSpecial2) appendLayer(out, 5, "specialLayer2", false, level.special2, w, h);
    out += " <objectgroup id=\"" + std::to_string(groupId) + "\" name=\"dataLayer\">\n";
    out += "  <object id=\"1\" name=\"data\" x=\"0\" y=\"0\" width=\"68\" height=\"68\">\n";
    // A level without properties gets no properties element at all, not an empty one.
    if (!level.properties.empty()) {
        out += "   <properties>\n";
        for (const auto& [name, value] : level.properties)
            out += "    <property name=\"" + escapeXmlAttribute(name) + "\" value=\"" +
                   escapeXmlAttribute(value) + "\"/>\n";
        out += "   </properties>\n";
    }
    out += "  </object>\n </objectgroup>\n</map>\n";
    return out;
}

}  // namespace levelgen
