/*
 * Lists a stage folder's level numbers from its file names alone; a missing folder gives an empty
 * list.
 */
#include "board/ShippedLevels.h"

#include <algorithm>
#include <filesystem>
#include <regex>
#include <system_error>

std::vector<int> shippedLevelNumbers(const std::string& stageDir) {
    std::vector<int> levels;
    std::error_code error;
    if (!std::filesystem::is_directory(stageDir, error)) return levels;
    const std::regex name("Level_([0-9]+)\\.tmx");
    for (const auto& entry : std::filesystem::directory_iterator(stageDir, error)) {
        std::smatch m;
        const std::string file = entry.path().filename().string();
        if (std::regex_match(file, m, name)) levels.push_back(std::stoi(m[1]));
    }
    // Directory order is unspecified. Sorting numbers, not names, puts 2 before 10.
    std::sort(levels.begin(), levels.end());
    return levels;
}
