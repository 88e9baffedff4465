// pavix_levelgen: writes the level files from their descriptions and checks level files.
//   pavix_levelgen generate <descriptions dir> <stage dir>   write Level_N.tmx (if all valid)
//   pavix_levelgen check    <descriptions dir> <stage dir>   the stage dir holds exactly them
//   pavix_levelgen validate <Level_N.tmx or dir>...          check files against the rules
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "levelgen/LevelGenerator.h"
#include "levelgen/LevelValidator.h"
#include "levelgen/TmxLevelReader.h"

namespace fs = std::filesystem;
using namespace levelgen;

namespace {

// Returns 2, which a calling script can tell from 1, the result of a run that found faults or
// failed.
int usage() {
    std::fprintf(stderr,
                 "usage: pavix_levelgen generate <descriptions dir> <stage dir>\n"
                 "       pavix_levelgen check <descriptions dir> <stage dir>\n"
                 "       pavix_levelgen validate <Level_N.tmx | dir>...\n");
    return 2;
}

// True means there was nothing to print, so callers can use the result as their success flag.
bool printErrors(const std::vector<std::string>& errors) {
    for (const std::string& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
    return errors.empty();
}

int generate(const std::string& src, const std::string& outDir) {
    GeneratedLevels gen = generateFromDirectory(src);
    // One bad description stops the run before the stage directory is touched, so a set with
    // errors is never written in part.
    if (!printErrors(gen.errors)) {
        std::fprintf(stderr, "pavix_levelgen: nothing written\n");
        return 1;
    }
    std::error_code ec;
    // The error code is not looked at here: if the directory can't be made, opening the first file
    // in it fails and is reported below.
    fs::create_directories(outDir, ec);
    int written = 0;
    for (const auto& [number, text] : gen.files) {
        const fs::path path = fs::path(outDir) / ("Level_" + std::to_string(number) + ".tmx");
        std::string old;
        if (readTextFile(path.string(), old) && old == text) continue;  // keep its time stamp
        // Binary mode keeps the line ends as generated on every platform; translated ones would
        // make the comparison with the generated text fail on the next run.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        // Also catches a failed open, because writing to an unopened stream leaves it in a failed
        // state. The run ends here, and files written earlier stay.
        if (!out) {
            std::fprintf(stderr, "%s: cannot write\n", path.string().c_str());
            return 1;
        }
        ++written;
    }
    std::printf("pavix_levelgen: %zu levels, %d written\n", gen.files.size(), written);
    return 0;
}

// Compares in both directions: every generated level must be on disk with the same text, and every
// level file on disk must have been generated. It writes nothing and carries on after a mismatch,
// so one run lists them all.
int check(const std::string& src, const std::string& outDir) {
    GeneratedLevels gen = generateFromDirectory(src);
    bool ok = printErrors(gen.errors);
    for (const auto& [number, text] : gen.files) {
        const fs::path path = fs::path(outDir) / ("Level_" + std::to_string(number) + ".tmx");
        std::string old;
        if (!readTextFile(path.string(), old)) {
            std::fprintf(stderr, "%s: missing\n", path.string().c_str());
            ok = false;
        } else if (old != text) {
            std::fprintf(stderr, "%s: differs from its description\n", path.string().c_str());
            ok = false;
        }
    }
    std::error_code ec;
    // With the error code form, a directory that can't be opened gives an empty loop instead of an
    // exception; its files were already reported as missing above.
    for (const fs::directory_entry& e : fs::directory_iterator(outDir, ec)) {
        const int n = levelNumberOfFile(e.path().string());
        // Names that give no level number are skipped, so other files may live in the stage
        // directory.
        if (n >= 0 && !gen.files.count(n)) {
            std::fprintf(stderr, "%s: has no description\n", e.path().string().c_str());
            ok = false;
        }
    }
    if (ok) std::printf("pavix_levelgen: %zu levels match\n", gen.files.size());
    return ok ? 0 : 1;
}

// Gathers the files first and then checks each on its own, so one unreadable file doesn't hide the
// faults of the rest.
int validateFiles(const std::vector<std::string>& args) {
    std::vector<fs::path> files;
    for (const std::string& a : args) {
        std::error_code ec;
        if (fs::is_directory(a, ec)) {
            // Only the directory itself is listed, not its subdirectories, and names without a
            // level number are dropped. A file named directly is kept whatever its name and
            // reported below if it has no number.
            for (const fs::directory_entry& e : fs::directory_iterator(a, ec))
                if (levelNumberOfFile(e.path().string()) >= 0) files.push_back(e.path());
        } else {
            files.push_back(a);
        }
    }
    // Directory order is unspecified, so sorting keeps the output the same from run to run. The
    // order is by path text, which puts Level_10 before Level_2.
    std::sort(files.begin(), files.end());
    int bad = 0;
    for (const fs::path& f : files) {
        const int number = levelNumberOfFile(f.string());
        std::error_code ec;
        // A bare file name has no parent path, so it is made absolute before its folder is taken
        // as the resource root.
        const fs::path full = fs::absolute(f, ec);
        if (number < 0 || ec) {
            std::fprintf(stderr, "%s: not a Level_N.tmx file\n", f.string().c_str());
            ++bad;
            continue;
        }
        // The engine reads resources only inside a root: make the file's folder the root.
        engine::FileUtils::getInstance().setResourceRoots({full.parent_path().string()});
        LevelModel level;
        std::string error;
        if (!readLevelFile(full.filename().string(), number, level, error)) {
            std::fprintf(stderr, "Level %d: %s\n", number, error.c_str());
            ++bad;
            continue;
        }
        const std::vector<LevelIssue> issues = validateLevel(level);
        for (const LevelIssue& issue : issues) std::fprintf(stderr, "%s\n", issue.text().c_str());
        // Counts files, not issues: a level with three issues adds one to bad.
        if (!issues.empty()) ++bad;
    }
    std::printf("pavix_levelgen: %zu files, %d with faults\n", files.size(), bad);
    return bad == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Every command needs at least one argument after its name, so argv[1] and argv[2] exist past
    // this point.
    if (argc < 3) return usage();
    const std::string command = argv[1];
    std::vector<std::string> args(argv + 2, argv + argc);
    // A wrong number of arguments matches no command and falls through to the usage text.
    if (command == "generate" && args.size() == 2) return generate(args[0], args[1]);
    if (command == "check" && args.size() == 2) return check(args[0], args[1]);
    if (command == "validate") return validateFiles(args);
    return usage();
}
