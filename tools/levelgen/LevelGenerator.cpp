/*
 * Turns a folder of .txt descriptions into TMX texts. The sorted files feed one DescriptionSet,
 * build() yields the models, and a model is written only when validateLevel() finds nothing in it.
 * Faults from reading, building and validating collect in one list, so errors can come together
 * with a partly filled map.
 */
#include "levelgen/LevelGenerator.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "levelgen/LevelDescription.h"
#include "levelgen/LevelValidator.h"
#include "levelgen/TmxWriter.h"

namespace fs = std::filesystem;

namespace levelgen {

bool readTextFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

int levelNumberOfFile(const std::string& path) {
    const std::string name = fs::path(path).filename().string();
    const std::string prefix = "Level_", suffix = ".tmx";
    // The <= leaves at least one character between prefix and suffix, so "Level_.tmx" gives -1.
    if (name.size() <= prefix.size() + suffix.size() || name.rfind(prefix, 0) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return -1;
    const std::string digits =
        name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    int n = -1;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // The number must use up the whole middle part: "Level_12a.tmx" stops at the 'a' and gives -1,
    // as do a negative number and one too large for int.
    if (ec != std::errc() || ptr != digits.data() + digits.size() || n < 0) return -1;
    return n;
}

GeneratedLevels generateFromDirectory(const std::string& descriptionDir) {
    GeneratedLevels out;
    std::vector<fs::path> files;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(descriptionDir, ec))
        if (e.is_regular_file() && e.path().extension() == ".txt") files.push_back(e.path());
    if (ec) {
        out.errors.push_back(descriptionDir + ": cannot read the folder");
        return out;
    }
    // Directory iteration has no defined order; sorting makes the order of the addFile() calls
    // repeatable.
    std::sort(files.begin(), files.end());

    DescriptionSet set;
    for (const fs::path& p : files) {
        std::string text;
        if (!readTextFile(p.string(), text)) {
            out.errors.push_back(p.filename().string() + ": cannot read the file");
            continue;
        }
        set.addFile(p.filename().string(), text);
    }
    std::vector<LevelModel> levels;
    set.build(levels, out.errors);
    for (const LevelModel& level : levels) {
        const std::vector<LevelIssue> issues = validateLevel(level);
        for (const LevelIssue& issue : issues)
            out.errors.push_back(level.origin + ": " + issue.text());
        if (issues.empty()) out.files[level.number] = writeTmx(level);
    }
    return out;
}

}  // namespace levelgen
