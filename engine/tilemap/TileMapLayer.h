#pragma once
// One tile layer of a TileMap as a node: a sprite per tile, cut from its tileset's image
// and turned by the tile's flip flags. The layer's data stays readable whether or not the
// images could be loaded.
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/tilemap/TileMapInfo.h"

namespace engine {

class TileMapLayer : public Node {
public:
    static RefPtr<TileMapLayer> create(const TileMapInfo& map, const TileLayer& layer);

    const std::string& getLayerName() const { return m_layer.name; }
    const TileLayer& getLayerInfo() const { return m_layer; }
    const Properties& getProperties() const { return m_layer.properties; }
    // Size in tiles.
    Size getLayerSize() const;

    // The tile number at (x, y), y counted in rows from the top; 0 outside the layer.
    std::uint32_t getTileGIDAt(int x, int y, TileFlags* flags = nullptr) const {
        return m_layer.gidAt(x, y, flags);
    }
    // The sprite drawing the tile, or null for an empty cell or a missing image.
    Sprite* getTileAt(int x, int y) const;
    // Removes the tile's sprite and clears its number.
    void removeTileAt(int x, int y);
    // The texture of the layer's (first) tileset, for filtering; null without an image.
    Texture* getTexture() const { return m_texture; }

    // The rotation (degrees, clockwise) and mirroring that show a tile's flip flags.
    struct Orientation {
        float rotation = 0;
        bool flipX = false;
        bool flipY = false;
    };
    static Orientation orientationForFlags(TileFlags flags);

private:
    bool initWithLayer(const TileMapInfo& map, const TileLayer& layer);

    TileLayer m_layer;
    std::vector<Sprite*> m_tiles;  // children, one slot per cell
    Texture* m_texture = nullptr;  // held by the cache and the sprites
};

}  // namespace engine
