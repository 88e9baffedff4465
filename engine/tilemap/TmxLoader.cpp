// Reads TMX maps and TSX tilesets as the Tiled editor writes them (orthogonal, finite).
// Faults are thrown inside the parser as TmxError and turned into one log line at the
// face, so a broken level file never takes the game down.
#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/tilemap/TileDataDecoder.h"
#include "engine/tilemap/TileMapInfo.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// Far above any board; keeps a hostile width/height from allocating gigabytes.
constexpr long long kMaxLayerCells = 1 << 22;

// Thrown by the readers below and caught in createFromFile, which puts the map's name in front of
// the text. A message therefore needs to name only the element or value at fault.
struct TmxError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string inQuotes(const std::string& s) {
    return "\"" + s + "\"";
}

// Whole-text integer attribute; `fallback` when absent, an error when present but bad.
long long attrInteger(const pugi::xml_node& node, const char* name, long long fallback,
                      bool required = false) {
    // pugixml returns a null attribute for a missing name, so an attribute that is present but
    // empty gets past this test and fails below as not a whole number.
    pugi::xml_attribute a = node.attribute(name);
    if (!a) {
        if (required)
            throw TmxError(std::string("<") + node.name() + "> has no " + name + " attribute");
        return fallback;
    }
    std::string text = a.value();
    long long v = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars stops at the first character it can't use, so the end pointer has to be compared
    // too: "12px" parses as 12 but leaves ptr at "p". Blanks and a leading "+" are refused, and so
    // is a value too large for long long.
    if (ec != std::errc() || ptr != text.data() + text.size() || text.empty())
        throw TmxError(std::string("<") + node.name() + "> " + name + "=" + inQuotes(text) +
                       " is not a whole number");
    return v;
}

int attrInt(const pugi::xml_node& node, const char* name, int fallback, bool required = false) {
    long long v = attrInteger(node, name, fallback, required);
    // Parsing in long long first lets a value such as 3000000000 be reported here instead of being
    // narrowed by the cast. The lower bound is symmetric, so -2147483648 is refused as well.
    if (v < -2147483647LL || v > 2147483647LL)
        throw TmxError(std::string("<") + node.name() + "> " + name + " is out of range");
    return static_cast<int>(v);
}

float attrFloat(const pugi::xml_node& node, const char* name, float fallback) {
    pugi::xml_attribute a = node.attribute(name);
    if (!a) return fallback;
    std::string text = a.value();
    float v = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars also accepts "inf" and "nan" for floating types, so isfinite is what keeps those
    // out of positions, sizes and opacities.
    if (ec != std::errc() || ptr != text.data() + text.size() || text.empty() || !std::isfinite(v))
        throw TmxError(std::string("<") + node.name() + "> " + name + "=" + inQuotes(text) +
                       " is not a number");
    return v;
}

bool attrVisible(const pugi::xml_node& node) {
    return attrInt(node, "visible", 1) != 0;
}

// Gives an empty set when the owner has no <properties> child, since iterating a null pugixml node
// yields nothing. When a name occurs twice, set() lets the later value win in the place of the
// earlier one.
Properties readProperties(const pugi::xml_node& owner) {
    Properties props;
    for (pugi::xml_node p : owner.child("properties").children("property")) {
        Property prop;
        prop.name = p.attribute("name").value();
        if (prop.name.empty()) throw TmxError("a <property> has no name");
        prop.type = propertyTypeFromName(p.attribute("type").value());
        // Multi-line strings are saved as element text instead of a value attribute.
        pugi::xml_attribute value = p.attribute("value");
        // The test is whether the attribute exists, not whether it holds text: value="" gives an
        // empty string and never falls through to the element text.
        prop.value = value ? value.value() : p.text().get();
        props.set(std::move(prop));
    }
    return props;
}

// Resource-relative names, so that content can never climb out of its root.
struct Locator {
    fs::path root;  // the root the map was found in
    fs::path dir;   // folder of the file being read, relative to root

    // A name from the file, resolved against `dir`; throws when it would leave the root.
    fs::path resolve(const std::string& source, const char* what) const {
        fs::path p(source);
        // An absolute path must be refused before the join, because operator/ drops its left side
        // when the right side is absolute.
        if (source.empty() || p.is_absolute())
            throw TmxError(std::string(what) + " " + inQuotes(source) +
                           " must be a path relative to the map");
        // Normalising folds "..", so only a path that really climbs out still begins with it. With
        // dir "levels", "../img/a.png" becomes "img/a.png" and passes, while "../../a.png" becomes
        // "../a.png" and throws. The check is purely textual and doesn't touch the disk.
        fs::path joined = (dir / p).lexically_normal();
        if (joined.empty() || *joined.begin() == "..")
            throw TmxError(std::string(what) + " " + inQuotes(source) +
                           " lies outside the resource root");
        return joined;
    }
};

// Fills everything except firstGid and source, which readTileset sets. Serves both embedded and
// external tilesets; `where` must describe the file that holds `node`, as the image path is
// resolved against that file's folder.
void readTilesetBody(const pugi::xml_node& node, Tileset& ts, const Locator& where) {
    ts.name = node.attribute("name").value();
    ts.tileWidth = attrInt(node, "tilewidth", 0);
    ts.tileHeight = attrInt(node, "tileheight", 0);
    ts.spacing = attrInt(node, "spacing", 0);
    ts.margin = attrInt(node, "margin", 0);
    ts.tileCount = attrInt(node, "tilecount", 0);
    ts.columns = attrInt(node, "columns", 0);
    if (ts.tileWidth < 0 || ts.tileHeight < 0 || ts.tileCount < 0 || ts.columns < 0)
        throw TmxError("tileset " + inQuotes(ts.name) + " has a negative size");
    if (pugi::xml_node off = node.child("tileoffset"))
        ts.tileOffset = Vec2(attrFloat(off, "x", 0), attrFloat(off, "y", 0));
    if (pugi::xml_node image = node.child("image")) {
        ts.imageSource = where.resolve(image.attribute("source").value(), "tileset image").string();
        ts.imageWidth = attrInt(image, "width", 0);
        ts.imageHeight = attrInt(image, "height", 0);
    }
    ts.properties = readProperties(node);
    for (pugi::xml_node t : node.children("tile")) {
        TilesetTile tile;
        long long id = attrInteger(t, "id", 0, true);
        // Ids are local to the tileset and start at 0. The bound comes before the cast to 32 bits,
        // so a negative or huge id can't wrap into a valid one.
        if (id < 0 || id > kTileGidMask)
            throw TmxError("tileset " + inQuotes(ts.name) + " has a bad tile id");
        tile.id = static_cast<std::uint32_t>(id);
        tile.type =
            t.attribute("type") ? t.attribute("type").value() : t.attribute("class").value();
        tile.properties = readProperties(t);
        // Tiles with neither a type nor properties are dropped, so ts.tiles is sparse and its
        // index isn't the tile id; compare tile.id instead.
        if (!tile.type.empty() || !tile.properties.empty()) ts.tiles.push_back(std::move(tile));
    }
}

// Takes firstgid from the map's own element in both forms, then reads the rest either from that
// element or from the file named by `source`. A missing or malformed external file throws, which
// fails the whole map.
Tileset readTileset(const pugi::xml_node& node, const Locator& mapWhere) {
    Tileset ts;
    long long firstGid = attrInteger(node, "firstgid", 0, true);
    // Tile number 0 means an empty cell, so the first usable number is 1.
    if (firstGid < 1 || firstGid > kTileGidMask)
        throw TmxError("tileset firstgid " + std::to_string(firstGid) + " is out of range");
    ts.firstGid = static_cast<std::uint32_t>(firstGid);
    std::string source = node.attribute("source").value();
    if (source.empty()) {
        readTilesetBody(node, ts, mapWhere);
        return ts;
    }
    fs::path rel = mapWhere.resolve(source, "tileset");
    // Read by its path inside the map's root: FileUtils checks the real path stays inside.
    std::optional<std::string> bytes =
        FileUtils::getInstance().getFileData((mapWhere.root / rel).string());
    if (!bytes) throw TmxError("missing tileset " + inQuotes(source));
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(bytes->data(), bytes->size());
    if (!parsed)
        throw TmxError("tileset " + inQuotes(source) + ": XML error at offset " +
                       std::to_string(parsed.offset) + ": " + parsed.description());
    pugi::xml_node root = doc.child("tileset");
    if (!root) throw TmxError("tileset " + inQuotes(source) + " has no <tileset> element");
    ts.source = rel.string();
    // Paths inside an external tileset are relative to that tileset, not to the map. For a map in
    // "levels" with source "../sets/a.tsx", rel is "sets/a.tsx", so an image "a.png" resolves to
    // "sets/a.png". The root stays the same.
    Locator tsWhere{mapWhere.root, rel.parent_path()};
    readTilesetBody(root, ts, tsWhere);
    return ts;
}

// Appends to layer.tiles, which must be empty on entry, and needs width and height already checked
// by readLayer: a negative size would turn into a huge expected count here.
void readLayerData(const pugi::xml_node& data, TileLayer& layer) {
    const std::size_t expected =
        static_cast<std::size_t>(layer.width) * static_cast<std::size_t>(layer.height);
    if (data.child("chunk"))
        throw TmxError("layer " + inQuotes(layer.name) + " is chunked (infinite)");
    std::string encoding = data.attribute("encoding").value();
    std::string compression = data.attribute("compression").value();
    std::string error;
    // Only when both attributes are absent are the cells read as elements. A compression without
    // an encoding goes to the decoder, which gets both strings.
    if (encoding.empty() && compression.empty()) {
        // The oldest form: one <tile gid="..."/> per cell.
        for (pugi::xml_node t : data.children("tile")) {
            long long gid = attrInteger(t, "gid", 0);
            // The full 32 bits are allowed, not just kTileGidMask, because the top bits of a TMX
            // tile number carry the flip flags.
            if (gid < 0 || gid > 0xffffffffLL)
                throw TmxError("layer " + inQuotes(layer.name) + " has a bad tile number");
            layer.tiles.push_back(static_cast<std::uint32_t>(gid));
            // Stops one past the expected count, which is enough to fail the check below without
            // storing an endless list. A 2x2 layer with 100 tiles is reported as having 5,
            // expected 4.
            if (layer.tiles.size() > expected) break;
        }
    } else if (!decodeTileData(data.text().get(), encoding, compression, expected, layer.tiles,
                               error)) {
        throw TmxError("layer " + inQuotes(layer.name) + ": " + error);
    }
    if (layer.tiles.size() != expected)
        throw TmxError("layer " + inQuotes(layer.name) + " has " +
                       std::to_string(layer.tiles.size()) + " tiles, expected " +
                       std::to_string(expected) + " (" + std::to_string(layer.width) + "x" +
                       std::to_string(layer.height) + ")");
}

TileLayer readLayer(const pugi::xml_node& node, const TileMapInfo& map, bool parentVisible) {
    TileLayer layer;
    layer.id = attrInt(node, "id", 0);
    layer.name = node.attribute("name").value();
    layer.width = attrInt(node, "width", map.width);
    layer.height = attrInt(node, "height", map.height);
    // The product is taken in long long because 65536 x 65536 would overflow int. The limit is
    // 4194304 cells: 2048x2048 just fits, 2048x2049 throws. Checking here also bounds the memory
    // readLayerData can ask for.
    if (layer.width <= 0 || layer.height <= 0 ||
        static_cast<long long>(layer.width) * layer.height > kMaxLayerCells)
        throw TmxError("layer " + inQuotes(layer.name) + " has a bad size");
    layer.visible = parentVisible && attrVisible(node);
    layer.opacity = attrFloat(node, "opacity", 1.0f);
    layer.offset = Vec2(attrFloat(node, "offsetx", 0), attrFloat(node, "offsety", 0));
    layer.properties = readProperties(node);
    pugi::xml_node data = node.child("data");
    if (!data) throw TmxError("layer " + inQuotes(layer.name) + " has no <data>");
    readLayerData(data, layer);
    return layer;
}

// Positions and sizes are stored as the file gives them, with no conversion of axis or origin.
ObjectGroup readObjectGroup(const pugi::xml_node& node, bool parentVisible) {
    ObjectGroup group;
    group.id = attrInt(node, "id", 0);
    group.name = node.attribute("name").value();
    group.visible = parentVisible && attrVisible(node);
    group.opacity = attrFloat(node, "opacity", 1.0f);
    group.properties = readProperties(node);
    for (pugi::xml_node o : node.children("object")) {
        MapObject obj;
        obj.id = attrInt(o, "id", 0);
        obj.name = o.attribute("name").value();
        obj.type = o.attribute("type") ? o.attribute("type").value() : o.attribute("class").value();
        obj.x = attrFloat(o, "x", 0);
        obj.y = attrFloat(o, "y", 0);
        obj.width = attrFloat(o, "width", 0);
        obj.height = attrFloat(o, "height", 0);
        obj.rotation = attrFloat(o, "rotation", 0);
        long long gid = attrInteger(o, "gid", 0);
        if (gid < 0 || gid > 0xffffffffLL)
            throw TmxError("object " + inQuotes(obj.name) + " has a bad tile number");
        obj.gid = static_cast<std::uint32_t>(gid);
        // An object's flag is its own only, while group.visible already includes the enclosing
        // groups. Whether an object shows depends on both.
        obj.visible = attrVisible(o);
        obj.properties = readProperties(o);
        group.objects.push_back(std::move(obj));
    }
    return group;
}

// Layers and object groups of the map or of a group layer, in file order.
void readLayers(const pugi::xml_node& parent, TileMapInfo& map, bool visible) {
    for (pugi::xml_node child : parent.children()) {
        std::string tag = child.name();
        if (tag == "layer") {
            map.layers.push_back(readLayer(child, map, visible));
        } else if (tag == "objectgroup") {
            map.objectGroups.push_back(readObjectGroup(child, visible));
        } else if (tag == "group") {
            readLayers(child, map, visible && attrVisible(child));
        }
        // Image layers and editor-only elements carry nothing the game reads.
    }
}

// Fills `map` in place and may throw halfway, leaving it partly filled; createFromFile then
// discards it. The size has to be read before readLayers, which uses it as the default for each
// layer.
void readMap(const pugi::xml_node& node, TileMapInfo& map, const Locator& where) {
    map.version = node.attribute("version").value();
    map.tiledVersion = node.attribute("tiledversion").value();
    map.orientation = node.attribute("orientation").value();
    map.renderOrder = node.attribute("renderorder").value();
    if (map.orientation != "orthogonal")
        throw TmxError("orientation " + inQuotes(map.orientation) + " is not supported");
    if (attrInt(node, "infinite", 0) != 0) throw TmxError("infinite maps are not supported");
    map.width = attrInt(node, "width", 0, true);
    map.height = attrInt(node, "height", 0, true);
    map.tileWidth = attrInt(node, "tilewidth", 0, true);
    map.tileHeight = attrInt(node, "tileheight", 0, true);
    if (map.width <= 0 || map.height <= 0 || map.tileWidth <= 0 || map.tileHeight <= 0)
        throw TmxError("map size and tile size must be positive");
    map.properties = readProperties(node);
    for (pugi::xml_node ts : node.children("tileset"))
        map.tilesets.push_back(readTileset(ts, where));
    // Orders the tilesets by first tile number whatever their order in the file, so each one's
    // numbers start above those of the one before. Equal first numbers keep file order.
    std::stable_sort(map.tilesets.begin(), map.tilesets.end(),
                     [](const Tileset& a, const Tileset& b) { return a.firstGid < b.firstGid; });
    readLayers(node, map, true);
}

// The resource root that holds `full`, compared component by component.
std::optional<fs::path> rootHolding(const fs::path& full) {
    for (const auto& r : FileUtils::getInstance().getResourceRoots()) {
        fs::path root = fs::absolute(fs::path(r)).lexically_normal();
        auto ri = root.begin();
        auto fi = full.begin();
        bool inside = true;
        for (; ri != root.end(); ++ri, ++fi) {
            if (ri->empty()) continue;  // trailing separator
            if (fi == full.end() || *fi != *ri) {
                inside = false;
                break;
            }
        }
        if (inside) return root;
    }
    return std::nullopt;
}

}  // namespace

// Finds the file, works out its resource root, then parses. Each failure logs one line and returns
// null, so a caller gets either a complete map or nothing.
std::unique_ptr<TileMapInfo> TileMapInfo::createFromFile(const std::string& name) {
    FileUtils& files = FileUtils::getInstance();
    std::string fullName = files.fullPathForFilename(name);
    if (fullName.empty()) {
        log("TileMap: cannot load \"%s\": file not found", name.c_str());
        return nullptr;
    }
    fs::path full = fs::absolute(fs::path(fullName)).lexically_normal();
    std::optional<fs::path> root = rootHolding(full);
    std::optional<std::string> bytes = files.getFileData(full.string());
    if (!root || !bytes) {
        log("TileMap: cannot load \"%s\": cannot read the file", name.c_str());
        return nullptr;
    }
    auto map = std::make_unique<TileMapInfo>();
    // Keeps the name as the caller gave it, not the resolved path.
    map->fileName = name;
    try {
        pugi::xml_document doc;
        pugi::xml_parse_result parsed = doc.load_buffer(bytes->data(), bytes->size());
        if (!parsed)
            throw TmxError("XML error at offset " + std::to_string(parsed.offset) + ": " +
                           parsed.description());
        pugi::xml_node node = doc.child("map");
        if (!node) throw TmxError("no <map> element");
        // Splits the full path into root and folder: with root "/app/res" and file
        // "/app/res/levels/1.tmx", dir is "levels". Names in the map are then resolved from there.
        Locator where{*root, full.lexically_relative(*root).parent_path()};
        readMap(node, *map, where);
    } catch (const TmxError& e) {
        log("TileMap: cannot load \"%s\": %s", name.c_str(), e.what());
        return nullptr;
    } catch (const std::exception& e) {  // allocation failure or a filesystem fault
        log("TileMap: cannot load \"%s\": %s", name.c_str(), e.what());
        return nullptr;
    }
    return map;
}

}  // namespace engine
