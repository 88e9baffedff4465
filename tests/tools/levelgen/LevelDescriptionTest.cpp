// The compact level descriptions: cell tokens, the rule lines and their texts, layouts,
// and the errors that name the file and the line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "levelgen/LevelDescription.h"

using namespace levelgen;

namespace {

// TMX keeps a tile's flips in the top three bits of its number: 0x80000000 horizontal, 0x40000000
// vertical, 0x20000000 diagonal. A turn of 90 degrees is horizontal plus diagonal, 0xA0000000; 180
// is horizontal plus vertical; 270 is vertical plus diagonal.
constexpr std::uint32_t kRot90 = 0xA0000000u;
constexpr std::uint32_t kRot180 = 0xC0000000u;
constexpr std::uint32_t kRot270 = 0x60000000u;

// What one token should parse to. Tile numbers include their rotation bits, and specials are
// listed in the order the token writes them, since the comparison is between vectors.
struct TokenCase {
    const char* token;
    bool playable;
    std::uint32_t collision;
    std::uint32_t item;
    std::vector<std::uint32_t> specials;
};

// A 5 x 5 board with nine empty playable cells. It opens with its own "board" line, so the tests
// append it after a level's rule lines.
const char* const kSmallBoard =
    "board\n"
    "#  v  v  v  #\n"
    "#  .  .  .  #\n"
    "#  .  .  .  #\n"
    "#  .  .  .  #\n"
    "#  #  #  #  #\n";

// The file name given here is the one the expected messages in SyntaxErrorsNameTheFileAndLine
// begin with.
bool build(const std::string& text, std::vector<LevelModel>& levels,
           std::vector<std::string>& errors) {
    return buildLevelsFromText("test.txt", text, levels, errors);
}

std::string joined(const std::vector<std::string>& errors) {
    std::string s;
    for (const std::string& e : errors) s += e + "\n";
    return s;
}

}  // namespace

TEST(LevelDescriptionTest, CellTokensGiveTheirTiles) {
    // A token is read from left to right: the cell or its item, then the specials. "2*|<" gives
    // item 2, then special 20, then 21 | kRot270 = 0x60000015. The leading dot is optional, as "3"
    // and ".6" show, and ^ is the direction with no rotation bits. "x" sets a collision tile yet
    // stays playable, while "#3" puts an item on a cell that is not.
    const std::vector<TokenCase> cases = {
        {".", true, 0, 0, {}},
        {"#", false, 46, 0, {}},
        {"v", false, 47, 0, {}},
        {"o", false, 49, 0, {}},
        {"-", false, 0, 0, {}},
        {"x", true, 57, 0, {}},
        {"3", true, 0, 3, {}},
        {".6", true, 0, 6, {}},
        {"s2", true, 0, 8, {}},
        {"g6", true, 0, 18, {}},
        {"b3", true, 0, 19, {}},
        {"b2", true, 0, 25, {}},
        {"b1", true, 0, 26, {}},
        {"D", true, 0, 24, {}},
        {"K", true, 0, 27, {}},
        {"G^", true, 0, 23, {}},
        {"G>", true, 0, 23 | kRot90, {}},
        {"Gv", true, 0, 23 | kRot180, {}},
        {"G<", true, 0, 23 | kRot270, {}},
        {"*", true, 0, 0, {20}},
        {"4*", true, 0, 4, {20}},
        {"|^", true, 0, 0, {21}},
        {".|>", true, 0, 0, {21 | kRot90}},
        {"!v", true, 0, 0, {22 | kRot180}},
        {"2*|<", true, 0, 2, {20, 21 | kRot270}},
        {"+a", true, 0, 0, {31}},
        {"5+c", true, 0, 5, {32}},
        {"x+d", true, 57, 0, {33}},
        {"#3", false, 46, 3, {}},
    };
    for (const TokenCase& c : cases) {
        CellSpec cell;
        std::string error;
        // ASSERT ends the whole test at the first token refused, as the cell would then hold
        // nothing worth comparing.
        ASSERT_TRUE(parseCellToken(c.token, cell, error)) << c.token << ": " << error;
        EXPECT_EQ(cell.playable, c.playable) << c.token;
        EXPECT_EQ(cell.collision, c.collision) << c.token;
        EXPECT_EQ(cell.item, c.item) << c.token;
        EXPECT_EQ(cell.specials, c.specials) << c.token;
    }
}

TEST(LevelDescriptionTest, BadCellTokensAreRefusedWithTheReason) {
    // A direction or edge is refused both when it is absent ("G", "|") and when it is wrong ("Gx",
    // "!x"). "**|>" is made of valid parts but has three specials, one more than the two special
    // layers can hold.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"q", "unexpected 'q'"},
        {"G", "a gun needs its direction"},
        {"Gx", "a gun needs its direction"},
        {"|", "a stick needs its edge"},
        {"!x", "a stick needs its edge"},
        {"+z", "a power-up is +a, +c or +d"},
        {"**|>", "at most two specials"},
        {"7", "unexpected '7'"},
    };
    for (const auto& [token, reason] : cases) {
        CellSpec cell;
        std::string error;
        EXPECT_FALSE(parseCellToken(token, cell, error)) << token;
        // Looks for the reason anywhere in the message, so the wording around it may change.
        EXPECT_NE(error.find(reason), std::string::npos) << token << ": " << error;
    }
}

TEST(LevelDescriptionTest, RuleLinesBecomeTheDataProperties) {
    const std::string text = std::string(
                                 "level 12\n"
                                 "moves 25\n"
                                 "target 1x30 19x10\n"
                                 "boss 3 1.5 20x2 13x1\n"
                                 "pool 1-4 13:0.2\n"
                                 "dialog 1;1;Bear;Hello & welcome\n"
                                 "dialog 2;2;Girl;\"Hi\"\n"
                                 "help "
                                 "dialog{t:Swap;p:down}mask{a:n;b:n;c:3,4}touch{a:n;b:n;c:3,4}"
                                 "target{click:}spare{x}\n") +
                             kSmallBoard;
    std::vector<LevelModel> levels;
    std::vector<std::string> errors;
    ASSERT_TRUE(build(text, levels, errors)) << joined(errors);
    ASSERT_EQ(levels.size(), 1u);
    const LevelModel& m = levels[0];
    EXPECT_EQ(m.number, 12);
    // The moves, the number of targets, then ID,COUNT pairs: 25 moves and two targets, 30 of 1 and
    // 10 of 19.
    EXPECT_EQ(m.property("target"), "25;2;1,30,19,10");
    EXPECT_EQ(m.property("bossID"), "3;1.5;0;20,2,13,1");
    // The number of entries, then ID,WEIGHT pairs. Entry 13 has the fixed weight 0.2, and the
    // remaining 0.8 is shared equally by 1 to 4, so each of them gets 0.2 as well.
    EXPECT_EQ(m.property("items"), "5;1,0.2,2,0.2,3,0.2,4,0.2,13,0.2");
    EXPECT_EQ(m.property("dialog1"), "1;1;Bear;Hello & welcome");
    EXPECT_EQ(m.property("dialog2"), "2;2;Girl;\"Hi\"");
    // rfind() from position 0 can match only at the very start, so this checks the prefix without
    // copying the long text.
    EXPECT_EQ(m.property("help1").rfind("dialog{t:Swap;p:down}", 0), 0u);
    // target, bossID, items, two dialogs and help1 make six; the count catches a property written
    // by mistake.
    EXPECT_EQ(m.properties.size(), 6u);
}

TEST(LevelDescriptionTest, DefaultsAndBossLevelsWithoutTargets) {
    std::vector<LevelModel> levels;
    std::vector<std::string> errors;
    // Level 400 leaves out both the moves and the boss, which is accepted along with "target
    // none". Level 5 has no targets either but does have a boss, so its target property still
    // carries the moves: 20, a count of 0 and an empty list.
    ASSERT_TRUE(build(std::string("level 400\ntarget none\npool 1-5\n") + kSmallBoard +
                          "\nlevel 5\nmoves 20\ntarget none\nboss 2 2\npool 1-5\n" + kSmallBoard,
                      levels, errors))
        << joined(errors);
    ASSERT_EQ(levels.size(), 2u);
    // The text gives 400 before 5, so this holds only if the result is sorted.
    EXPECT_EQ(levels[0].number, 5);  // in ascending number
    EXPECT_EQ(levels[0].property("target"), "20;0;");
    EXPECT_EQ(levels[0].property("bossID"), "2;2;0;");
    EXPECT_EQ(levels[1].property("target"), "0");
    EXPECT_EQ(levels[1].property("bossID"), "0");
}

TEST(LevelDescriptionTest, BoardCellsGetTheCheckerTilesAndTheSecondSpecialLayer) {
    std::vector<LevelModel> levels;
    std::vector<std::string> errors;
    ASSERT_TRUE(
        build("level 1\nmoves 5\ntarget 1x3\npool 1-5\nboard\n"
              "#  v  v  #\n"
              "#  2* .|> #\n"
              "#  #  #  #\n",
              levels, errors))
        << joined(errors);
    const LevelModel& m = levels.at(0);
    EXPECT_EQ(m.width, 4);
    EXPECT_EQ(m.height, 3);
    // Cells are stored row by row. In this board of width 4 the playable cells (1,1) and (2,1) are
    // entries 5 and 6, and as neighbours they get different background tiles, 37 and 38. Cells
    // that are not playable get 0.
    EXPECT_EQ(m.bg, (std::vector<std::uint32_t>{0, 0, 0, 0, 0, 37, 38, 0, 0, 0, 0, 0}));
    EXPECT_EQ(m.collision,
              (std::vector<std::uint32_t>{46, 47, 47, 46, 46, 0, 0, 46, 46, 46, 46, 46}));
    EXPECT_EQ(m.itemAt(1, 1), 2);
    EXPECT_EQ(m.special[m.index(1, 1)], 20u);
    EXPECT_EQ(m.special[m.index(2, 1)], 21u | kRot90);
    // Two cells have a special here, but no cell has two, so the second layer is not needed.
    EXPECT_FALSE(m.hasSpecial2);

    // The same vectors are passed in again, so at(0) is the new level only if the build replaces
    // what they held.
    ASSERT_TRUE(
        build("level 1\nmoves 5\ntarget 1x3\npool 1-5\nboard\n"
              "#  v  #\n"
              "#  *|^ #\n"
              "#  #  #\n",
              levels, errors));
    EXPECT_TRUE(levels.at(0).hasSpecial2);
    // The star takes the first layer, and the stick after it goes to the second.
    EXPECT_EQ(levels[0].special2[levels[0].index(1, 1)], 21u);
}

TEST(LevelDescriptionTest, LayoutsFromAnotherFileAndCellOverrides) {
    DescriptionSet set;
    // The level asks for layout "tiny" before the file that defines it is added, so names must be
    // resolved in build(), once every file is in. A cell override gives the column, then the row,
    // both counted from 0, and replaces the whole cell: 2,1 becomes 3* and 1,1 turns into a wall.
    set.addFile("b_levels.txt",
                "level 3\nmoves 9\ntarget 2x4\npool 1-5\nboard tiny\ncell 2,1 3*\ncell 1,1 #\n");
    set.addFile("a_layouts.txt",
                "// shapes\nlayout tiny\n#  v  v  v  #\n#  .  .  .  #\n#  #  #  #  #\n");
    std::vector<LevelModel> levels;
    std::vector<std::string> errors;
    ASSERT_TRUE(set.build(levels, errors)) << joined(errors);
    const LevelModel& m = levels.at(0);
    EXPECT_EQ(m.itemAt(2, 1), 3);
    EXPECT_EQ(m.special[m.index(2, 1)], 20u);
    EXPECT_FALSE(m.isPlayable(1, 1));
    EXPECT_EQ(m.collisionAt(1, 1), 46u);
    // A cell without an override keeps what the layout gave it.
    EXPECT_TRUE(m.isPlayable(3, 1));
}

TEST(LevelDescriptionTest, SyntaxErrorsNameTheFileAndLine) {
    const std::string rules = "moves 5\ntarget 1x3\npool 1-5\n";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"moves 5\n", "test.txt:1: \"moves\" outside a level"},
        {"level one\n", "test.txt:1: level needs its number"},
        {"level 1\nmoves many\n", "test.txt:2: moves needs a number"},
        {"level 1\ntarget 1-30\n", "test.txt:2: target \"1-30\" is not ID x COUNT"},
        {"level 1\nboss 2\n", "test.txt:2: boss needs \"none\" or ID FACTOR"},
        {"level 1\npool 1-5 x\n", "test.txt:2: pool entry \"x\""},
        {"level 1\npool 1:0.5 2:0.5 3\n", "test.txt:2: pool: the fixed weights leave nothing"},
        {"level 1\nspeed 3\n", "test.txt:2: unknown line \"speed\""},
        {"level 1\n" + rules + "board\n#  v  #\n#  .  .  #\n#  #  #\n",
         "test.txt:7: level 1: row of 4 cells, the first has 3"},
        {"level 1\n" + rules + "board\n#  v  #\n#  q  #\n#  #  #\n",
         "test.txt:7: level 1: cell \"q\": unexpected 'q'"},
        {"level 1\n" + rules + "board nowhere\n", "test.txt:5: level 1: no layout \"nowhere\""},
        {"level 1\n" + rules, "test.txt:1: level 1: no board"},
        {"level 1\nmoves 5\ntarget 1x3\nboard\n#  v  #\n#  .  #\n#  #  #\n",
         "test.txt:1: level 1: no pool"},
        {"level 1\n" + rules + "board\n#  v  #\n#  .  #\n#  #  #\ncell 3,0 .\n",
         "test.txt:9: level 1: cell 3,0 is outside the board"},
        {"level 1\n" + rules + "board\n# # # # # # # # # # # #\n",
         "test.txt:5: level 1: board of 12 x 1 cells; at most 11 x 11"},
        {"level 1\n" + rules + "board\n#  v  #\n#  .  #\n#  #  #\n\nlevel 1\n" + rules +
             "board\n#  v  #\n#  .  #\n#  #  #\n",
         "test.txt:10: level 1 is also at test.txt:1"},
    };
    for (const auto& [text, expected] : cases) {
        std::vector<LevelModel> levels;
        std::vector<std::string> errors;
        EXPECT_FALSE(build(text, levels, errors)) << text;
        const std::string all = joined(errors);
        // Other errors may be reported beside the expected one; only its presence is checked.
        EXPECT_NE(all.find(expected), std::string::npos) << "expected: " << expected << "\ngot:\n"
                                                         << all;
    }
}

TEST(LevelDescriptionTest, FloatsAreWrittenShortestAndReadBackTheSame) {
    // 0.2f is stored as roughly 0.200000003, but "0.2" is enough to read the same float back. A
    // whole number is written without a decimal point.
    EXPECT_EQ(formatFloat(0.2f), "0.2");
    EXPECT_EQ(formatFloat(1.0f), "1");
    EXPECT_EQ(formatFloat(0.125f), "0.125");
    const float sixth = 1.0f / 6.0f;
    // One sixth has no finite decimal form, so exact equality shows that enough digits were
    // written to recover the same float.
    EXPECT_EQ(std::stof(formatFloat(sixth)), sixth);
}
