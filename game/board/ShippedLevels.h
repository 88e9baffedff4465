#pragma once
// The level numbers whose files stand in a stage folder ("Level_<n>.tmx"), in order. Used by
// the tools, tests and benchmarks that walk every level the game ships.
#include <string>
#include <vector>

std::vector<int> shippedLevelNumbers(const std::string& stageDir);
