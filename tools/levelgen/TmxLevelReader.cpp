/*
 * Converts the engine's parsed map into a LevelModel, refusing it at the first thing that doesn't
 * fit. The tile size, tile set and board size are checked before anything is allocated, then the
 * layers are copied, then the properties of the "data" object. A refused map leaves the model
 * partly filled, so it is usable only when the result is true.
 */
#include "levelgen/TmxLevelReader.h"

namespace levelgen {
namespace {

// Reports presence through found apart from success: an absent optional layer gives true with
// found false and leaves into alone. A layer that is present must fit the map even when it is
// optional.
bool copyLayer(const engine::TileMapInfo& map, const char* name, bool required,
               std::vector<std::uint32_t>& into, bool& found, std::string& error) {
    const engine::TileLayer* layer = map.findLayer(name);
    found = layer != nullptr;
    if (!layer) {
        if (required) error = std::string("the layer \"") + name + "\" is missing";
        return !required;
    }
    if (layer->width != map.width || layer->height != map.height) {
        error = std::string("the layer \"") + name + "\" is not the map's size";
        return false;
    }
    into = layer->tiles;
    return true;
}

}  // namespace

bool levelFromTileMap(const engine::TileMapInfo& map, int number, LevelModel& out,
                      std::string& error) {
    out = LevelModel();
    out.number = number;
    out.origin = map.fileName;
    if (map.tileWidth != 68 || map.tileHeight != 68) {
        error = "tiles are not 68 x 68";
        return false;
    }
    if (map.tilesets.size() != 1 || map.tilesets[0].firstGid != 1) {
        // With one tile set starting at 1, a tile id in any layer is its index in the set plus
        // one, and 0 stays free for an empty cell.
        error = "the map needs exactly one tile set at first gid 1";
        return false;
    }
    if (map.width < 1 || map.height < 1 || map.width > kMaxBoardSide ||
        map.height > kMaxBoardSide) {
        error = "the map is " + std::to_string(map.width) + " x " + std::to_string(map.height) +
                " cells; a board has at most 11 x 11";
        return false;
    }
    out.resize(map.width, map.height);
    bool found = false;
    // The || chain stops at the first layer that fails, so error holds that layer's reason. The
    // last call writes its found flag straight into hasSpecial2.
    if (!copyLayer(map, "bgLayer", true, out.bg, found, error) ||
        !copyLayer(map, "collisionLayer", true, out.collision, found, error) ||
        !copyLayer(map, "itemLayer", true, out.item, found, error) ||
        !copyLayer(map, "specialLayer", true, out.special, found, error) ||
        !copyLayer(map, "specialLayer2", false, out.special2, out.hasSpecial2, error))
        return false;
    // An absent second special layer still becomes a full grid of zeros, so it can be indexed like
    // the others; hasSpecial2 keeps the difference.
    if (!out.hasSpecial2) out.special2.assign(out.bg.size(), 0);

    const engine::ObjectGroup* group = map.findObjectGroup("dataLayer");
    if (!group) {
        error = "the object group \"dataLayer\" is missing";
        return false;
    }
    const engine::MapObject* data = group->findObject("data");
    if (!data) {
        error = "the object \"data\" is missing from \"dataLayer\"";
        return false;
    }
    // Values stay as text here. If a name came twice, the later value would replace the earlier.
    for (const engine::Property& p : data->properties.items()) out.properties[p.name] = p.value;
    return true;
}

bool readLevelFile(const std::string& resourceName, int number, LevelModel& out,
                   std::string& error) {
    std::unique_ptr<engine::TileMapInfo> map = engine::TileMapInfo::createFromFile(resourceName);
    if (!map) {
        error = "cannot read \"" + resourceName + "\"";
        return false;
    }
    if (!levelFromTileMap(*map, number, out, error)) return false;
    // Replaces the map's own file name with the name the caller asked for; this happens only on
    // success.
    out.origin = resourceName;
    return true;
}

}  // namespace levelgen
