#pragma once
// The compact level descriptions of assets/src/levels/ (docs/formats/level-description.md):
// text files holding named layouts and levels. Files are added one by one; build() then
// resolves the layouts (a level may use a layout of any file) and turns every level into
// the LevelModel the TMX writer takes.
#include <map>
#include <string>
#include <vector>

#include "levelgen/LevelModel.h"

namespace levelgen {

struct DescriptionRow {
    int line = 0;
    std::vector<std::string> tokens;
};

struct DescriptionLayout {
    std::string file;
    int line = 0;
    std::vector<DescriptionRow> rows;
};

struct DescriptionCellOverride {
    int line = 0;
    int x = 0;
    int y = 0;
    std::string token;
};

// One "level N" block as written, before its board is resolved.
struct DescriptionLevel {
    int number = -1;
    std::string file;
    int line = 0;
    std::map<std::string, std::string> properties;  // rules already in the file's grammar
    int dialogCount = 0;
    int helpCount = 0;
    bool hasBoard = false;
    std::string layoutName;            // "board NAME"
    std::vector<DescriptionRow> rows;  // "board" followed by rows
    int boardLine = 0;
    std::vector<DescriptionCellOverride> overrides;
};

class DescriptionSet {
public:
    // Parses one file; syntax errors are kept as "file:line: message".
    void addFile(const std::string& fileName, const std::string& text);
    // Every level, in ascending number. False when any file or level had an error.
    bool build(std::vector<LevelModel>& levels, std::vector<std::string>& errors) const;

    const std::vector<std::string>& errors() const { return m_errors; }

private:
    std::map<std::string, DescriptionLayout> m_layouts;
    std::vector<DescriptionLevel> m_levels;
    std::vector<std::string> m_errors;
};

// One board cell written as a token ("#", "v", ".", "3*", "b3", "G>", "2|>", ...).
struct CellSpec {
    bool playable = true;
    std::uint32_t collision = 0;
    std::uint32_t item = 0;               // with flags (a gun's rotation)
    std::vector<std::uint32_t> specials;  // with flags, at most two
};
bool parseCellToken(const std::string& token, CellSpec& cell, std::string& error);

// Shortest decimal text that reads back as the same float ("0.2", "1", "0.16666667").
std::string formatFloat(float value);

// Convenience for tools and tests: parse one text and build it.
bool buildLevelsFromText(const std::string& fileName, const std::string& text,
                         std::vector<LevelModel>& levels, std::vector<std::string>& errors);

}  // namespace levelgen
