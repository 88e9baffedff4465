#pragma once
// A TMX map as a node: one TileMapLayer child per tile layer (in file order), the object
// groups and properties as data. Its content size is the map's size in pixels.
#include <memory>
#include <string>

#include "engine/scene/Node.h"
#include "engine/tilemap/TileMapInfo.h"
#include "engine/tilemap/TileMapLayer.h"

namespace engine {

class TileMap : public Node {
public:
    // Null (with the loader's one log line) when the file is missing or malformed.
    static RefPtr<TileMap> create(const std::string& tmxFile);

    const TileMapInfo& getMapInfo() const { return *m_info; }
    Size getMapSize() const;   // in tiles
    Size getTileSize() const;  // in pixels
    TileMapLayer* getLayer(const std::string& name) const;
    const ObjectGroup* getObjectGroup(const std::string& name) const {
        return m_info->findObjectGroup(name);
    }
    const Properties& getProperties() const { return m_info->properties; }
    std::string getProperty(const std::string& name) const {
        return m_info->properties.getString(name);
    }

private:
    bool initWithFile(const std::string& tmxFile);

    std::unique_ptr<TileMapInfo> m_info;
};

}  // namespace engine
