#pragma once
// What a TMX map holds once read: the map's size and properties, its tilesets, its tile
// layers (raw tile numbers, flags included) and its object groups. Plain data; the level
// loader reads it directly and the TileMap node draws it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/tilemap/TileGid.h"
#include "engine/tilemap/TmxProperties.h"

namespace engine {

struct TilesetTile {
    std::uint32_t id = 0;  // local id inside the tileset
    std::string type;
    Properties properties;
};

struct Tileset {
    std::uint32_t firstGid = 1;
    std::string name;
    // Resource name of the external .tsx it came from; empty for an inline tileset.
    std::string source;
    int tileWidth = 0;
    int tileHeight = 0;
    int spacing = 0;
    int margin = 0;
    int tileCount = 0;
    int columns = 0;
    Vec2 tileOffset;
    // Resource name of the tileset image (resolved against the tileset's own folder);
    // empty when the tileset has no single image.
    std::string imageSource;
    int imageWidth = 0;
    int imageHeight = 0;
    Properties properties;
    std::vector<TilesetTile> tiles;  // only tiles that carry a type or properties

    // Whether the tile number falls in this tileset's range (open-ended when the count is
    // unknown).
    bool containsGid(std::uint32_t gid) const;
    // The tile's rectangle in the image in pixels, origin top-left.
    Rect tileRect(std::uint32_t localId) const;
    const TilesetTile* findTile(std::uint32_t localId) const;
};

struct TileLayer {
    int id = 0;
    std::string name;
    int width = 0;
    int height = 0;
    bool visible = true;
    float opacity = 1.0f;
    Vec2 offset;
    Properties properties;
    // Row-major from the top-left cell: index y * width + x. Flags included.
    std::vector<std::uint32_t> tiles;

    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    // Stored number with its flags; 0 outside the layer. y counts rows from the top.
    std::uint32_t rawAt(int x, int y) const;
    // Tile number without flags; the flags go to *flags when given.
    std::uint32_t gidAt(int x, int y, TileFlags* flags = nullptr) const;
};

struct MapObject {
    int id = 0;
    std::string name;
    std::string type;  // "type" (Tiled 1.8) or "class" (later versions)
    float x = 0;       // pixels, origin top-left of the map, y down, as the file has it
    float y = 0;
    float width = 0;
    float height = 0;
    float rotation = 0;
    std::uint32_t gid = 0;  // tile objects; flags included
    bool visible = true;
    Properties properties;
};

struct ObjectGroup {
    int id = 0;
    std::string name;
    bool visible = true;
    float opacity = 1.0f;
    Properties properties;
    std::vector<MapObject> objects;

    // First object with the name, or null.
    const MapObject* findObject(const std::string& name) const;
};

struct TileMapInfo {
    std::string fileName;  // the name it was loaded by
    std::string version;
    std::string tiledVersion;
    std::string orientation;  // always "orthogonal": other maps are refused
    std::string renderOrder;
    int width = 0;  // in tiles
    int height = 0;
    int tileWidth = 0;  // in pixels
    int tileHeight = 0;
    Properties properties;
    std::vector<Tileset> tilesets;  // ascending firstGid
    std::vector<TileLayer> layers;  // file order, groups flattened
    std::vector<ObjectGroup> objectGroups;

    const TileLayer* findLayer(const std::string& name) const;
    TileLayer* findLayer(const std::string& name);
    const ObjectGroup* findObjectGroup(const std::string& name) const;
    // The tileset a tile number (flags allowed) belongs to, or null for 0 / out of range.
    const Tileset* tilesetForGid(std::uint32_t gid) const;

    // Reads a map through FileUtils. Null (and one log line naming the file and the fault)
    // when the file is missing or malformed.
    static std::unique_ptr<TileMapInfo> createFromFile(const std::string& name);
};

}  // namespace engine
