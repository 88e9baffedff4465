// Builds the sprites of a tile layer.
#include "engine/tilemap/TileMapLayer.h"

#include "engine/render/TextureCache.h"

namespace engine {

// Turns flip flags into the rotation and mirroring to set on a sprite. Horizontal plus diagonal,
// for example, comes out as a plain turn of 90 with no mirroring.
TileMapLayer::Orientation TileMapLayer::orientationForFlags(TileFlags flags) {
    // Tiled swaps the axes first, then mirrors horizontally, then vertically. A swap is a
    // horizontal mirror followed by a quarter turn anticlockwise; carrying the mirrors
    // through the turn gives these four cases.
    const bool h = flags & kTileFlipHorizontal;
    const bool v = flags & kTileFlipVertical;
    Orientation o;
    if (!(flags & kTileFlipDiagonal)) {
        o.flipX = h;
        o.flipY = v;
    } else if (h && !v) {
        o.rotation = 90;
    } else if (!h && v) {
        o.rotation = -90;
    } else if (!h && !v) {
        o.rotation = -90;
        o.flipX = true;
    } else {
        o.rotation = -90;
        o.flipY = true;
    }
    return o;
}

RefPtr<TileMapLayer> TileMapLayer::create(const TileMapInfo& map, const TileLayer& layer) {
    RefPtr<TileMapLayer> node(new TileMapLayer());
    if (!node->initWithLayer(map, layer)) return nullptr;
    return node;
}

Size TileMapLayer::getLayerSize() const {
    return Size(static_cast<float>(m_layer.width), static_cast<float>(m_layer.height));
}

// Creates one sprite child for each cell that has a tile number, a tileset with an image and a
// texture that loads; other cells stay null in m_tiles. The layer is copied, so later removals
// leave the loaded map data as it was.
bool TileMapLayer::initWithLayer(const TileMapInfo& map, const TileLayer& layer) {
    if (!Node::init()) return false;
    m_layer = layer;
    setName(layer.name);
    setVisible(layer.visible);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    // Opacity is clamped before scaling so the cast cannot overflow; the fraction is cut off, so
    // 0.5 gives 127.
    setOpacity(static_cast<std::uint8_t>(std::min(1.0f, std::max(0.0f, layer.opacity)) * 255));
    setContentSize(Size(static_cast<float>(layer.width * map.tileWidth),
                        static_cast<float>(layer.height * map.tileHeight)));
    // File offsets are y down.
    setPosition(Vec2(layer.offset.x, -layer.offset.y));

    m_tiles.assign(layer.tiles.size(), nullptr);
    const Tileset* lastSet = nullptr;
    Texture* lastTexture = nullptr;
    for (int y = 0; y < layer.height; ++y) {
        for (int x = 0; x < layer.width; ++x) {
            TileFlags flags = 0;
            std::uint32_t gid = layer.gidAt(x, y, &flags);
            const Tileset* ts = gid ? map.tilesetForGid(gid) : nullptr;
            if (!ts || ts->imageSource.empty()) continue;
            // The texture is looked up only when the tileset differs from the previous tile's. A
            // failed load is remembered as null too, so a run of tiles from one set asks once.
            if (ts != lastSet) {
                lastSet = ts;
                lastTexture = TextureCache::getInstance().addImage(ts->imageSource);
            }
            if (!lastTexture) continue;
            if (!m_texture) m_texture = lastTexture;
            // tileRect counts from 0 within the tileset, hence the subtraction of firstGid.
            RefPtr<Sprite> tile =
                Sprite::createWithTexture(lastTexture, ts->tileRect(gid - ts->firstGid));
            if (!tile) continue;
            Orientation o = orientationForFlags(flags);
            tile->setRotation(o.rotation);
            tile->setFlippedX(o.flipX);
            tile->setFlippedY(o.flipY);
            tile->setAnchorPoint(Vec2(0.5f, 0.5f));
            // Bottom-left of the cell, rows counted from the top of the map.
            float left = static_cast<float>(x * map.tileWidth) + ts->tileOffset.x;
            // Rows run down in the file but up in the scene. With 10 rows of 32 pixels, row 0 has
            // its bottom at 288 and row 9 at 0; the y offset changes sign for the same reason.
            float bottom =
                static_cast<float>((layer.height - 1 - y) * map.tileHeight) - ts->tileOffset.y;
            // The anchor is the sprite's centre, so half its size is added. A tile larger than its
            // cell therefore extends upwards and to the right.
            tile->setPosition(Vec2(left + ts->tileWidth / 2.0f, bottom + ts->tileHeight / 2.0f));
            addChild(tile, 0, y * layer.width + x);
            // A plain pointer: the child list keeps the sprite alive, so the slot must be cleared
            // when the child goes.
            m_tiles[static_cast<std::size_t>(y * layer.width + x)] = tile.get();
        }
    }
    return true;
}

Sprite* TileMapLayer::getTileAt(int x, int y) const {
    if (!m_layer.contains(x, y)) return nullptr;
    return m_tiles[static_cast<std::size_t>(y * m_layer.width + x)];
}

// Clears the stored number even if the cell had no sprite. The slot is emptied before removeChild,
// so getTileAt cannot return a sprite that has been destroyed. Cells outside the layer are
// ignored.
void TileMapLayer::removeTileAt(int x, int y) {
    if (!m_layer.contains(x, y)) return;
    auto i = static_cast<std::size_t>(y * m_layer.width + x);
    m_layer.tiles[i] = 0;
    if (Sprite* tile = m_tiles[i]) {
        m_tiles[i] = nullptr;
        removeChild(tile, true);
    }
}

}  // namespace engine
