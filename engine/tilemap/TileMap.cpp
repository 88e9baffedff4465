// Map node: layers as children, the rest kept as loaded.
#include "engine/tilemap/TileMap.h"

namespace engine {

RefPtr<TileMap> TileMap::create(const std::string& tmxFile) {
    RefPtr<TileMap> map(new TileMap());
    // A map that failed to load is never handed out, which is why the accessors can use m_info
    // without a null check.
    if (!map->initWithFile(tmxFile)) return nullptr;
    return map;
}

bool TileMap::initWithFile(const std::string& tmxFile) {
    if (!Node::init()) return false;
    m_info = TileMapInfo::createFromFile(tmxFile);
    if (!m_info) return false;
    setContentSize(Size(static_cast<float>(m_info->width * m_info->tileWidth),
                        static_cast<float>(m_info->height * m_info->tileHeight)));
    setCascadeOpacityEnabled(true);
    // z grows with each layer added, so later layers in the file draw over earlier ones.
    int z = 0;
    for (const TileLayer& layer : m_info->layers) {
        RefPtr<TileMapLayer> node = TileMapLayer::create(*m_info, layer);
        if (node) addChild(node, z++, layer.name);
    }
    return true;
}

Size TileMap::getMapSize() const {
    return Size(static_cast<float>(m_info->width), static_cast<float>(m_info->height));
}

Size TileMap::getTileSize() const {
    return Size(static_cast<float>(m_info->tileWidth), static_cast<float>(m_info->tileHeight));
}

TileMapLayer* TileMap::getLayer(const std::string& name) const {
    for (const auto& child : getChildren()) {
        // The cast skips children that are not tile layers. If names repeat, the first match in
        // child order is returned.
        auto* layer = dynamic_cast<TileMapLayer*>(child.get());
        if (layer && layer->getLayerName() == name) return layer;
    }
    return nullptr;
}

}  // namespace engine
