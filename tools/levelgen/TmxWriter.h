#pragma once
// Writes a level as the Tiled editor (1.8) saves a map: the tile set of docs/assets.md,
// CSV layers, the "dataLayer" object group. Same level in, same bytes out.
#include <string>

#include "levelgen/LevelModel.h"

namespace levelgen {

std::string writeTmx(const LevelModel& level);

// Text made safe for an XML attribute value, the way Tiled escapes it.
std::string escapeXmlAttribute(const std::string& text);

}  // namespace levelgen
