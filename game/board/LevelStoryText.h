#pragma once
// The story texts of a level file: the string properties ("dialog1", "help1", ...) of the
// object "data" in the object group "dataLayer". A missing one reads as empty.
#include <string>

class mMapBase;

std::string levelStoryText(mMapBase* board, const std::string& name);
