// The committed level tables, read the way the game reads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "core/HCSVFile.h"
#include "core/mMath.h"

namespace {

// Both ends are inclusive, and level numbers serve directly as row numbers. Rows 193 to 399 belong
// to neither range and are not checked.
constexpr int kLastStory = 192;
constexpr int kFirstTimed = 400;
constexpr int kLastTimed = 404;

int cell(const HCSVFile& t, int row, int col) {
    // Cells are text, so each comparison below goes through this conversion to int.
    return mMath::charToInt(t.getData(row, col));
}

bool isBoss(int level) {
    // The world map's boss points: the last of every page and a few more.
    static const std::set<int> boss = {5,   12,  18,  24,  29,  33,  36,  39,  43,  48,
                                       52,  56,  60,  64,  68,  72,  80,  84,  88,  96,
                                       100, 105, 108, 113, 120, 128, 132, 140, 144, 149,
                                       156, 162, 168, 170, 177, 180, 185, 189, 192};
    return boss.count(level) != 0;
}

// Row 404 must exist, so the table needs at least 405 rows. Each level's row is then read in full:
// six cells, each 0 for an empty slot or a booster id from 1 to 10.
TEST(LevelTablesTest, ItemListGivesEveryLevelSixValidBoosterSlots) {
    HCSVFile t;
    ASSERT_TRUE(t.openFile("data/ItemList"));
    ASSERT_GE(t.getRows(), kLastTimed + 1);
    std::vector<int> levels;
    for (int l = 0; l <= kLastStory; ++l) levels.push_back(l);
    for (int l = kFirstTimed; l <= kLastTimed; ++l) levels.push_back(l);
    for (int level : levels) {
        SCOPED_TRACE(level);
        // This stops the test at once, since the reads of columns 0 to 5 below rest on it.
        ASSERT_EQ(t.getCols(level), 6);
        std::set<int> seen;
        for (int c = 0; c < 6; ++c) {
            const int id = cell(t, level, c);
            EXPECT_GE(id, 0);
            EXPECT_LE(id, 10);
            // Zero may repeat, as several slots can be empty; a real id may appear once in a row.
            if (id != 0) {
                EXPECT_TRUE(seen.insert(id).second) << "booster " << id << " twice";
            }
        }
        // Level 0 and levels 400 to 404 are not story levels, so their sixth slot must be 0.
        const bool story = level >= 1 && level <= kLastStory;
        // The add-moves booster sits in the sixth slot of story levels only.
        EXPECT_EQ(cell(t, level, 5), story ? 10 : 0);
        // Together with the line above this fixes booster 10 to the last column: it cannot turn up
        // in an earlier slot of any checked level.
        for (int c = 0; c < 5; ++c) EXPECT_NE(cell(t, level, c), 10);
        // The rocket only where there is a boss to fire at.
        EXPECT_EQ(seen.count(9) != 0, isBoss(level));
    }
    for (int c = 0; c < 6; ++c) EXPECT_EQ(cell(t, 0, c), 0) << "the tutorial has no boosters";
}

// Only columns 0 to 3 are searched. A gift listed in the fifth or sixth slot would be in the table
// and still fail here, because the panels do not show it.
TEST(LevelTablesTest, LevelGiftsShowInThePanelSlots) {
    // The boosters a level gives must be among the four slots the level panels show.
    const std::vector<std::pair<int, std::vector<int>>> gifts = {
        {5, {1, 9}}, {15, {4}}, {19, {2, 6}}, {21, {5}}};
    HCSVFile t;
    ASSERT_TRUE(t.openFile("data/ItemList"));
    for (const auto& [level, ids] : gifts) {
        std::vector<int> shown;
        for (int c = 0; c < 4; ++c) shown.push_back(cell(t, level, c));
        for (int id : ids)
            EXPECT_NE(std::find(shown.begin(), shown.end(), id), shown.end())
                << "level " << level << " gives booster " << id;
    }
}

// Column 0 repeats the row number, so a missing or extra row shows up as a shift from that level
// on. Columns 1 to 3 must be positive and strictly rising; two equal thresholds fail.
TEST(LevelTablesTest, ThresholdsRiseWithinEveryRow) {
    struct Table {
        const char* file;
        // Inclusive pairs of first and last level; the star table is checked for story levels
        // only.
        std::vector<std::pair<int, int>> ranges;
    };
    const Table tables[] = {
        {"data/StarDesign", {{0, kLastStory}}},
        {"data/ChallengeRewordScore", {{0, kLastStory}, {kFirstTimed, kLastTimed}}},
    };
    for (const Table& table : tables) {
        HCSVFile t;
        ASSERT_TRUE(t.openFile(table.file)) << table.file;
        for (const auto& [first, last] : table.ranges) {
            // Rows count from 0, so last level 192 needs 193 rows and 404 needs 405.
            ASSERT_GE(t.getRows(), last + 1) << table.file;
            for (int level = first; level <= last; ++level) {
                SCOPED_TRACE(std::string(table.file) + " row " + std::to_string(level));
                EXPECT_EQ(cell(t, level, 0), level);
                EXPECT_GT(cell(t, level, 1), 0);
                EXPECT_LT(cell(t, level, 1), cell(t, level, 2));
                EXPECT_LT(cell(t, level, 2), cell(t, level, 3));
            }
        }
    }
}

TEST(LevelTablesTest, LoadingTipsAreWholeSentences) {
    HCSVFile t;
    ASSERT_TRUE(t.openFile("data/LoadingTip"));
    // The loading scene changes its tip every two seconds to a different one.
    ASSERT_GE(t.getRows(), 2);
    // Besides the sentence end, each tip needs at least 10 bytes. A quote left in the text would
    // mean that the cell was quoted wrongly, since the parser removes the outer pair.
    for (int row = 0; row < t.getRows(); ++row) {
        SCOPED_TRACE(row);
        const std::string tip = t.getData(row, 0);
        EXPECT_GE(tip.size(), 10u);
        EXPECT_EQ(t.getCols(row), 1) << "a comma outside quotes splits the tip";
        EXPECT_EQ(tip.find('"'), std::string::npos);
        EXPECT_TRUE(tip.back() == '.' || tip.back() == '!' || tip.back() == '?') << tip;
    }
}

}  // namespace
