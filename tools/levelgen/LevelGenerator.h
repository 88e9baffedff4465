#pragma once
// The whole pipeline from the description folder to the level files: read every *.txt
// (in name order), build the levels, validate each, write the TMX text. Nothing is
// written to disk here; the tool and the tests decide what to do with the texts.
#include <map>
#include <string>
#include <vector>

#include "levelgen/LevelModel.h"

namespace levelgen {

struct GeneratedLevels {
    std::map<int, std::string> files;  // level number -> TMX text
    std::vector<std::string> errors;   // description errors and validator failures
};

GeneratedLevels generateFromDirectory(const std::string& descriptionDir);

// Reads a whole file; false when it cannot be read.
bool readTextFile(const std::string& path, std::string& text);
// Level number of "Level_12.tmx" (any folder), or -1.
int levelNumberOfFile(const std::string& path);

}  // namespace levelgen
