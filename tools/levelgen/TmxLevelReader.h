#pragma once
// Reads a committed level file back into a LevelModel through the engine's own TMX reader,
// so the validator sees exactly what the game will load.
#include <string>

#include "engine/tilemap/TileMapInfo.h"
#include "levelgen/LevelModel.h"

namespace levelgen {

// False with a reason when the map lacks what the loader needs (the four layers, the
// "dataLayer" group with its "data" object, 68 x 68 tiles, one tile set at first gid 1,
// layers of the map's size).
bool levelFromTileMap(const engine::TileMapInfo& map, int number, LevelModel& out,
                      std::string& error);

// Loads a resource (resolved by engine::FileUtils) and converts it.
bool readLevelFile(const std::string& resourceName, int number, LevelModel& out,
                   std::string& error);

}  // namespace levelgen
