// The committed level files: each passes the validator as the engine reads it, and the
// descriptions regenerate exactly the committed bytes. Also the writer's round trip
// through the engine's TMX reader.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "levelgen/LevelDescription.h"
#include "levelgen/LevelGenerator.h"
#include "levelgen/LevelValidator.h"
#include "levelgen/TmxLevelReader.h"
#include "levelgen/TmxWriter.h"

namespace fs = std::filesystem;
using namespace levelgen;

namespace {

// Files whose name gives a negative number are skipped. The set is ordered, so the tests go
// through the levels in ascending number.
std::set<int> committedLevelNumbers() {
    std::set<int> out;
    for (const fs::directory_entry& e : fs::directory_iterator(PAVIX_LEVEL_FILES)) {
        const int n = levelNumberOfFile(e.path().string());
        if (n >= 0) out.insert(n);
    }
    return out;
}

std::string committedPath(int number) {
    return std::string(PAVIX_LEVEL_FILES) + "/Level_" + std::to_string(number) + ".tmx";
}

// Points the resource roots at a temporary folder for the test's life.
class TempResourceRoot {
public:
    // The old roots are copied in the initializer list, before the body replaces them, so the
    // destructor can put them back.
    TempResourceRoot() : m_saved(engine::FileUtils::getInstance().getResourceRoots()) {
        m_dir =
            fs::temp_directory_path() /
            ("pavix_levelgen_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        fs::create_directories(m_dir);
        // The temporary folder replaces the roots instead of joining them, so a bare name such as
        // "Level_61.tmx" cannot be found in another root.
        engine::FileUtils::getInstance().setResourceRoots({m_dir.string()});
    }
    ~TempResourceRoot() {
        engine::FileUtils::getInstance().setResourceRoots(m_saved);
        // With an error_code, remove_all() reports a failed removal there instead of throwing out
        // of the destructor.
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    void write(const std::string& name, const std::string& text) const {
        // Binary mode keeps the bytes as given. The stream is a temporary, so the file is flushed
        // and closed by the end of the statement and can be read at once.
        std::ofstream(m_dir / name, std::ios::binary) << text;
    }

private:
    std::vector<std::string> m_saved;
    fs::path m_dir;
};

}  // namespace

TEST(CommittedLevelsTest, TheLevelsOfThisIssueAreAllThere) {
    const std::set<int> numbers = committedLevelNumbers();
    for (int n : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 61, 400, 401, 402, 403, 404})
        EXPECT_TRUE(numbers.count(n)) << "Level_" << n << ".tmx is missing";
}

TEST(CommittedLevelsTest, EveryCommittedLevelPassesTheValidator) {
    for (int n : committedLevelNumbers()) {
        LevelModel level;
        std::string error;
        ASSERT_TRUE(readLevelFile(committedPath(n), n, level, error)) << n << ": " << error;
        // Each issue is a failure of its own, so one run lists them all; only an unreadable file
        // ends the test early.
        for (const LevelIssue& issue : validateLevel(level)) ADD_FAILURE() << issue.text();
    }
}

// Compares in both directions: the loop finds a description whose file is absent or differs, and
// the set comparison at the end finds a committed file that no description produces.
TEST(CommittedLevelsTest, RegeneratingGivesExactlyTheCommittedFiles) {
    const GeneratedLevels gen = generateFromDirectory(PAVIX_LEVEL_DESCRIPTIONS);
    for (const std::string& e : gen.errors) ADD_FAILURE() << e;
    std::set<int> described;
    for (const auto& [number, text] : gen.files) {
        described.insert(number);
        std::string committed;
        ASSERT_TRUE(readTextFile(committedPath(number), committed)) << number;
        // EXPECT_TRUE on the comparison keeps the failure to the short hint; EXPECT_EQ would print
        // both whole files.
        EXPECT_TRUE(committed == text)
            << "Level_" << number << ".tmx differs from its description; run ninja pavix_levels";
    }
    EXPECT_EQ(described, committedLevelNumbers()) << "every committed file has a description";
}

TEST(CommittedLevelsTest, WrittenFilesReadBackThroughTheEngineUnchanged) {
    std::vector<LevelModel> levels;
    std::vector<std::string> errors;
    // The dialog holds <, >, & and quotes, which XML must escape. The cell 2*|> carries two
    // specials, so the second layer gets used, and the guns and sticks bring rotated tiles.
    ASSERT_TRUE(buildLevelsFromText("t.txt",
                                    "level 61\nmoves 9\ntarget 24x1\npool 1-6\n"
                                    "dialog 1;1;Bear;<Tom & \"Jerry\">\n"
                                    "board\n"
                                    "#  v  v  v  #\n"
                                    "#  D  2*|> G<  #\n"
                                    "#  .  !v  Gv  #\n"
                                    "#  #  #  #  #\n",
                                    levels, errors));
    const LevelModel& written = levels.at(0);
    // Guards the test itself: without a second layer here, the special2 comparison below would
    // prove little.
    ASSERT_TRUE(written.hasSpecial2);

    TempResourceRoot root;
    root.write("Level_61.tmx", writeTmx(written));
    LevelModel read;
    std::string error;
    ASSERT_TRUE(readLevelFile("Level_61.tmx", 61, read, error)) << error;
    EXPECT_EQ(read.width, written.width);
    EXPECT_EQ(read.height, written.height);
    EXPECT_EQ(read.bg, written.bg);
    EXPECT_EQ(read.collision, written.collision);
    EXPECT_EQ(read.item, written.item);  // the guns' flip flags survive
    EXPECT_EQ(read.special, written.special);
    EXPECT_EQ(read.special2, written.special2);
    EXPECT_EQ(read.properties, written.properties);
    // Column 3 of row 1 is G<, a gun turned 270 degrees. The next line looks at |> in column 2,
    // the second special of its cell, turned 90.
    EXPECT_EQ(rotationForFlags(read.item[read.index(3, 1)]), 270);
    EXPECT_EQ(rotationForFlags(read.special2[read.index(2, 1)]), 90);

    // Without a second special the layer is left out and reads as empty.
    LevelModel plain = written;
    // The zeros keep the layer's full size, so the last comparison also requires the reader to
    // fill an absent layer with one zero per cell. `read` still holds level 61, so its old second
    // layer must be overwritten too.
    plain.special2.assign(plain.special2.size(), 0);
    plain.hasSpecial2 = false;
    root.write("Level_62.tmx", writeTmx(plain));
    ASSERT_TRUE(readLevelFile("Level_62.tmx", 62, read, error)) << error;
    EXPECT_FALSE(read.hasSpecial2);
    EXPECT_EQ(read.special2, plain.special2);
}

TEST(CommittedLevelsTest, FilesMissingWhatTheLoaderNeedsAreRefused) {
    TempResourceRoot root;
    std::vector<LevelModel> levels;
    std::vector<std::string> errors;
    ASSERT_TRUE(buildLevelsFromText("t.txt",
                                    "level 1\nmoves 9\ntarget 1x1\npool 1-5\nboard\n"
                                    "#  v  #\n#  .  #\n#  #  #\n",
                                    levels, errors));
    const std::string good = writeTmx(levels.at(0));
    // Returns the good file with the first occurrence of `cut` replaced. The EXPECT_NE matters
    // when the writer's output changes: a text that is no longer found would leave the file intact
    // and the case would test nothing.
    const auto without = [&](const std::string& cut, const std::string& by) {
        std::string s = good;
        const std::size_t at = s.find(cut);
        EXPECT_NE(at, std::string::npos) << cut;
        return at == std::string::npos ? s : s.replace(at, cut.size(), by);
    };
    // Each case renames or alters one thing and leaves the XML well formed, so the refusal comes
    // from the loader's own checks. The closing quote in name="data" keeps it from matching
    // "dataLayer", and "infinite", an attribute of the TMX map element, ties the tile size to the
    // map instead of a tileset.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {without("name=\"itemLayer\"", "name=\"items\""), "the layer \"itemLayer\" is missing"},
        {without("name=\"dataLayer\"", "name=\"rules\""),
         "the object group \"dataLayer\" is missing"},
        {without("name=\"data\"", "name=\"rules\""),
         "the object \"data\" is missing from \"dataLayer\""},
        {without("tilewidth=\"68\" tileheight=\"68\" infinite",
                 "tilewidth=\"64\" tileheight=\"64\" infinite"),
         "tiles are not 68 x 68"},
    };
    int i = 0;
    for (const auto& [text, reason] : cases) {
        // The counter goes up here, before readLevelFile() gets it, so the number passed matches
        // the one in the file name.
        const std::string name = "Level_" + std::to_string(++i) + ".tmx";
        root.write(name, text);
        LevelModel read;
        std::string error;
        EXPECT_FALSE(readLevelFile(name, i, read, error)) << reason;
        EXPECT_EQ(error, reason);
    }
}
