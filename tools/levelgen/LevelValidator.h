#pragma once
// Checks a level against every rule the game's loader relies on (it checks nothing
// itself): the board's shape and collision tiles, pieces, specials, the start position,
// and the rules in the "data" object, plus the rules of particular levels (the boss
// tutorials, the key level, the levels without power-ups, the timed boards).
#include <string>
#include <vector>

#include "levelgen/LevelModel.h"

namespace levelgen {

struct LevelIssue {
    int level = -1;
    int x = -1;  // the cell, or -1 for a rule of the whole level
    int y = -1;
    std::string rule;
    std::string message;

    // "Level 8, cell (3, 4), rule "ice": ..." or "Level 8, rule "pool": ...".
    std::string text() const;
};

std::vector<LevelIssue> validateLevel(const LevelModel& level);

// Level numbers with a file: 0-192 (story, 0 the tutorial) and the timed boards 400-404.
bool isStoryLevel(int number);
bool isTimedBoard(int number);
// The world map's boss levels (5, 12, 18, 24, ...) and the tutorial level 0.
bool isBossLevel(int number);

}  // namespace levelgen
