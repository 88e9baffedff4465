// Lookups over a loaded map.
#include "engine/tilemap/TileMapInfo.h"

namespace engine {

// The lower bound is tested first because the unsigned subtraction would wrap for a smaller id.
// With firstGid 101 and tileCount 50, ids 101 to 150 match.
bool Tileset::containsGid(std::uint32_t gid) const {
    std::uint32_t id = tileGid(gid);
    if (id < firstGid) return false;
    return tileCount <= 0 || id - firstGid < static_cast<std::uint32_t>(tileCount);
}

Rect Tileset::tileRect(std::uint32_t localId) const {
    int cols = columns;
    // Without a stored column count it is worked out from the image. The last column has no
    // spacing after it, so one spacing is added back: width 136, margin 1, spacing 2 and tile
    // width 32 give 136 / 34 = 4 columns. Local tile 5 is then column 1, row 1, with x = 1 + 34 =
    // 35.
    if (cols <= 0 && tileWidth + spacing > 0)
        cols = (imageWidth - 2 * margin + spacing) / (tileWidth + spacing);
    // At least one column, since the lines below divide by it.
    if (cols <= 0) cols = 1;
    int col = static_cast<int>(localId % static_cast<std::uint32_t>(cols));
    int row = static_cast<int>(localId / static_cast<std::uint32_t>(cols));
    return Rect(static_cast<float>(margin + col * (tileWidth + spacing)),
                static_cast<float>(margin + row * (tileHeight + spacing)),
                static_cast<float>(tileWidth), static_cast<float>(tileHeight));
}

const TilesetTile* Tileset::findTile(std::uint32_t localId) const {
    for (const auto& t : tiles) {
        if (t.id == localId) return &t;
    }
    return nullptr;
}

std::uint32_t TileLayer::rawAt(int x, int y) const {
    if (!contains(x, y)) return 0;
    std::size_t i =
        static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    // The tile list may be shorter than width * height; missing cells read as empty.
    return i < tiles.size() ? tiles[i] : 0;
}

std::uint32_t TileLayer::gidAt(int x, int y, TileFlags* flags) const {
    std::uint32_t raw = rawAt(x, y);
    if (flags) *flags = tileFlags(raw);
    return tileGid(raw);
}

const MapObject* ObjectGroup::findObject(const std::string& objectName) const {
    for (const auto& o : objects) {
        if (o.name == objectName) return &o;
    }
    return nullptr;
}

const TileLayer* TileMapInfo::findLayer(const std::string& layerName) const {
    for (const auto& l : layers) {
        if (l.name == layerName) return &l;
    }
    return nullptr;
}

// The pointer leads into the layers vector, so adding or removing layers can invalidate it.
TileLayer* TileMapInfo::findLayer(const std::string& layerName) {
    for (auto& l : layers) {
        if (l.name == layerName) return &l;
    }
    return nullptr;
}

const ObjectGroup* TileMapInfo::findObjectGroup(const std::string& groupName) const {
    for (const auto& g : objectGroups) {
        if (g.name == groupName) return &g;
    }
    return nullptr;
}

const Tileset* TileMapInfo::tilesetForGid(std::uint32_t gid) const {
    std::uint32_t id = tileGid(gid);
    if (id == 0) return nullptr;
    // Tilesets are sorted by firstGid; the owner is the last one starting at or below id.
    const Tileset* found = nullptr;
    for (const auto& ts : tilesets) {
        if (ts.firstGid <= id) found = &ts;
    }
    // Ids can fall in a gap between tilesets: with ranges 1 to 100 and 201 upwards, id 150 picks
    // the first set and is then refused here.
    return found && found->containsGid(id) ? found : nullptr;
}

}  // namespace engine
