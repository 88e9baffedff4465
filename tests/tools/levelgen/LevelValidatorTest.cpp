// The validator: a valid small level passes; descriptions that each break one rule are
// refused with a message that names the level, the cell and the rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "levelgen/LevelDescription.h"
#include "levelgen/LevelValidator.h"

using namespace levelgen;

namespace {

// A 5 x 5 story level that keeps every rule; the cases below change one thing in it.
const char* const kRows =
    "#  v  v  v  #\n"
    "#  .  .  .  #\n"
    "#  .  .  .  #\n"
    "#  .  .  .  #\n"
    "#  #  #  #  #\n";

// Joins the parts in the order the builder reads them: the level line, the rules, the word board,
// then the rows. No newline is put between the rules and "board", so a rules string must end with
// its own, or its last rule and "board" would run together on one line.
std::string level(int number, const std::string& rules, const std::string& rows = kRows) {
    return "level " + std::to_string(number) + "\n" + rules + "board\n" + rows;
}
// The smallest set of rules the base level passes with. The closing newline lets a case append one
// more line, as in kRules + "boss 1 1\n", without touching the rest.
const std::string kRules = "moves 10\ntarget 1x5\npool 1-5\n";

// The parameters are ordered by how often the cases change them, not by board position: row 1
// comes first and rows 0 and 4 last, so a case about one cell usually passes a single string. To
// change row 0, a case has to spell out rows 1 to 3 as well. The result is put together in board
// order, so r1 is always y = 1 in the expected cells.
std::string rows(const char* r1, const char* r2 = "#  .  .  .  #", const char* r3 = "#  .  .  .  #",
                 const char* r0 = "#  v  v  v  #", const char* r4 = "#  #  #  #  #") {
    // r0 is wrapped in std::string to make the whole chain a string concatenation; two const char
    // pointers cannot be added.
    return std::string(r0) + "\n" + r1 + "\n" + r2 + "\n" + r3 + "\n" + r4 + "\n";
}

// Builds the text and returns its first level. EXPECT is used because gtest's ASSERT macros cannot
// return from a function that yields a value. A text that does not build therefore marks the test
// as failed, prints the first builder error and carries on.
LevelModel modelOf(const std::string& text) {
    std::vector<LevelModel> levels;
    std::vector<std::string> errors;
    EXPECT_TRUE(buildLevelsFromText("case.txt", text, levels, errors))
        << (errors.empty() ? "" : errors[0]);
    // The empty model keeps the caller from indexing an empty vector after a failed build.
    return levels.empty() ? LevelModel() : levels[0];
}

// One issue a line, so the same string serves as failure output and as the text that the substring
// searches below run on.
std::string allTexts(const std::vector<LevelIssue>& issues) {
    std::string s;
    for (const LevelIssue& i : issues) s += i.text() + "\n";
    return s;
}

// One row of the table in EachBrokenDescriptionIsRefusedForItsRule. The fields rule, x, y and
// fragment must all match within one issue; what only labels the failure output.
struct BrokenCase {
    const char* what;
    // The complete description, level line included, so that a case can pick its own level number
    // or bring its own layout.
    std::string text;
    const char* rule;
    // Both count from 0, x from the left and y from the top row: the last cell of r1 is (4, 1).
    int x, y;              // the cell named, -1 for the level
    const char* fragment;  // part of the message
    // When false, the number of issues is not checked. Only the stick out of the grid needs that:
    // its open cell (4, 0) also lies on the outer ring, which the ring rule refuses too.
    bool alone;            // the only failure
};

}  // namespace

// The baseline for the table below. If this level had an issue of its own, every case built on it
// and marked alone would count one failure too many.
TEST(LevelValidatorTest, TheBaseLevelPasses) {
    const std::vector<LevelIssue> issues = validateLevel(modelOf(level(1, kRules)));
    EXPECT_TRUE(issues.empty()) << allTexts(issues);
}

// Runs each description through the builder and the validator and looks for its one expected
// issue. The faults are all ones that the builder accepts, since modelOf fails the test on a
// builder error.
TEST(LevelValidatorTest, EachBrokenDescriptionIsRefusedForItsRule) {
    // An 11 x 11 board with 9 x 9 open cells. The level 5 case needs it because the cell it
    // blocks, (6, 7), does not exist on the 5 x 5 board.
    const std::string layout9 =
        "#  v  v  v  v  v  v  v  v  v  #\n"
        "#  .  .  .  .  .  .  .  .  .  #\n"
        "#  .  .  .  .  .  .  .  .  .  #\n"
        "#  .  .  .  .  .  .  .  .  .  #\n"
        "#  .  .  .  .  .  .  .  .  .  #\n"
        "#  .  .  .  .  .  .  .  .  .  #\n"
        "#  .  .  .  .  .  .  .  .  .  #\n"
        "#  .  .  .  .  .  .  .  .  .  #\n"
        "#  .  .  .  .  .  .  .  .  .  #\n"
        "#  .  .  .  .  .  .  .  .  .  #\n"
        "#  #  #  #  #  #  #  #  #  #  #\n";
    // Level numbers are chosen so that only the intended rule fires. Two power-ups in a cell use
    // level 3, as levels 0-2 allow none; ice over a key uses level 8, which must have a key, and
    // adds the exit that a key calls for; the boss faults use level 12, a boss level. Some numbers
    // in the messages follow from the text: five weights of 0.3 sum to 1.5, and "items
    // 5;1,0.5,2,0.5" announces 5 entries but lists 4 numbers. A run is named by its first cell, so
    // 2 2 2 in row 2 is reported at (1, 2).
    const std::vector<BrokenCase> cases = {
        {"playable ring", level(1, kRules, rows(".  .  .  .  #")), "ring", 0, 1,
         "outer ring must not be playable", true},
        {"bare cell off the board", level(1, kRules, rows("#  .  .  .  -")), "locked", 4, 1,
         "must be locked (46)", true},
        {"hole on the ring", level(1, kRules, rows("#  .  .  .  o")), "hole", 4, 1,
         "inside the outer ring", true},
        {"spawner above nothing",
         level(1, kRules, rows("#  .  .  .  #", "#  .  .  .  #", "#  .  .  .  #", "v  v  v  v  #")),
         "spawner", 0, 0, "directly above a playable cell", true},
        {"spawner under a hole",
         level(1, kRules,
               "#  #  #  #  #\n#  #  o  #  #\n#  v  v  v  #\n#  .  .  .  #\n#  .  .  .  #\n"
               "#  #  #  #  #\n"),
         "spawner", 2, 2, "the cell above it must be locked", true},
        {"no spawner",
         level(1, kRules, rows("#  .  .  .  #", "#  .  .  .  #", "#  .  .  .  #", "#  #  #  #  #")),
         "spawner", -1, -1, "no spawner", true},
        {"piece off the board", level(1, kRules, rows("#  .  .  .  #3")), "piece", 4, 1,
         "not playable", true},
        {"special off the board", level(1, kRules, rows("#  .  .  .  #*")), "special", 4, 1,
         "not playable", true},
        {"ice over a blocker", level(1, kRules, rows("#  .  b1* .  #")), "ice", 2, 1,
         "ice goes only over colour or small pieces", true},
        {"ice over a key",
         level(8, kRules, rows("#  .  K* .  #", "#  .  .  .  #", "#  x  .  .  #")), "ice", 2, 1,
         "ice over key 27", true},
        {"two ice", level(1, kRules, rows("#  .  **  .  #")), "ice", 2, 1, "two ice tiles", true},
        {"two sticks in a cell", level(1, kRules, rows("#  .  .|>|v .  #")), "stick", 2, 1,
         "two sticks in one cell", true},
        {"two sticks on one edge", level(1, kRules, rows("#  .|> .|< .  #")), "stick", 2, 1,
         "already has the stick of cell (1, 1)", true},
        {"stick out of the grid",
         level(1, kRules,
               rows("#  .  .  .  #", "#  .  .  .  #", "#  .  .  .  #", "#  v  v  v  .|^")),
         "stick", 4, 0, "lies outside the grid", false},
        {"run of three", level(1, kRules, rows("#  .  .  .  #", "#  2  2  2  #")), "run", 1, 2,
         "3 colour piece 2s in a row", true},
        {"small pieces in a column",
         level(1, kRules, rows("#  s3 .  .  #", "#  s3 .  .  #", "#  s3 .  .  #")), "run", 1, 1,
         "in a column", true},
        {"power-up on level 2", level(2, kRules, rows("#  .  +c .  #")), "power-up", -1, -1,
         "levels 0-2 make no power-ups", true},
        {"two power-ups in a cell", level(3, kRules, rows("#  .  +a+c .  #")), "power-up", 2, 1,
         "two power-ups", true},
        {"story level without a goal", level(1, "moves 10\ntarget none\npool 1-5\n"), "goal", -1,
         -1, "needs targets or a boss", true},
        {"no moves", level(1, "target 1x5\npool 1-5\n"), "goal", -1, -1, "at least one move", true},
        {"timed board with targets", level(400, kRules), "goal", -1, -1,
         "a timed board has no targets", true},
        {"four colours", level(1, "moves 10\ntarget 1x5\npool 1-4\n"), "pool", -1, -1,
         "only 4 distinct colour or small pieces", true},
        {"weights above 1", level(1, "moves 10\ntarget 1x5\npool 1:0.3 2:0.3 3:0.3 4:0.3 5:0.3\n"),
         "pool", -1, -1, "the weights sum to 1.5", true},
        {"a zero weight", level(1, "moves 10\ntarget 1x5\npool 1-5 6:0\n"), "pool", -1, -1,
         "id 6 has no weight above 0", true},
        {"a key in the pool", level(1, "moves 10\ntarget 1x5\npool 1-5 27:0.1\n"), "pool", -1, -1,
         "id 27 cannot come from a spawner", true},
        {"short pool list", level(1, "moves 10\ntarget 1x5\nproperty items 5;1,0.5,2,0.5\n"),
         "pool", -1, -1, "says 5 entries but lists 4 numbers", true},
        {"short target list", level(1, "property target 10;2;1,5\npool 1-5\n"), "target", -1, -1,
         "says 2 targets but lists 1", true},
        {"target nobody brings", level(1, "moves 10\ntarget 13x2\npool 1-5\n"), "target", -1, -1,
         "nothing on the board, in the pool or in the boss's attacks gives ghost 13", true},
        {"more blockers than placed",
         level(1, "moves 10\ntarget 19x3\npool 1-5\n", rows("#  .  b1 .  #")), "target", -1, -1,
         "the board holds only 1 blockers", true},
        {"boss off the map's boss levels", level(1, kRules + "boss 1 1\n"), "boss", -1, -1,
         "only the map's boss levels have a boss", true},
        {"boss level without a boss", level(12, kRules), "boss", -1, -1,
         "the map shows a boss on this level", true},
        {"boss without strength", level(12, kRules + "boss 3 0\n"), "boss", -1, -1,
         "damage factor must be above 0", true},
        {"boss fires a key", level(12, kRules + "boss 3 1 27x1\n"), "boss", -1, -1,
         "attack with tile 27", true},
        {"level 0 attack cell blocked",
         level(0, "moves 10\ntarget none\nboss 1 1\npool 1-5\n",
               rows("#  .  .  .  #", "#  .  b1 .  #")),
         "boss tutorial", 2, 2, "needs a colour or small piece", true},
        {"level 5 attack cell off the board",
         "layout x\n" + layout9 +
             "\nlevel 5\nmoves 10\ntarget none\nboss 2 1\npool 1-5\nboard x\ncell 6,7 #\n",
         "boss tutorial", 6, 7, "boss attack aims here", true},
        {"key without exit", level(3, kRules, rows("#  .  K  .  #")), "key", -1, -1,
         "has a key but no key exit", true},
        {"exit without key", level(3, kRules, rows("#  .  x  .  #")), "key", -1, -1,
         "has a key exit but no key", true},
        {"key on a timed board",
         level(401, "target none\npool 1-5\n",
               rows("#  .  K  .  #", "#  .  .  .  #", "#  .  x  .  #")),
         "key", 2, 1, "keys go only on story levels", true},
        {"level 8 without its key", level(8, kRules), "key", -1, -1, "level 8 teaches the key",
         true},
        {"level 61 without colour 3", level(61, "moves 10\ntarget 1x5\npool 1 2 4 5 6\n"), "pool",
         -1, -1, "level 61's tutorial holds back colour 3", true},
        {"unknown property", level(1, kRules + "property taget 10;1;1,5\n"), "property", -1, -1,
         "unknown property \"taget\"", true},
        {"dialogue gap", level(1, kRules + "property dialog2 1;1;Bear;Hi\n"), "text", -1, -1,
         "\"dialog1\" is missing or empty", true},
        {"short dialogue line", level(1, kRules + "dialog 1;1;Bear\n"), "text", -1, -1,
         "needs face;side;name;text", true},
        {"tutorial step missing a group", level(1, kRules + "help dialog{t:Hi;p:up}mask{a:n}\n"),
         "text", -1, -1, "needs five label{...} groups; group 3 is missing", true},
        {"tutorial step with an empty group",
         level(1, kRules + "help d{t:Hi;p:up}m{}t{a:n}g{click:}s{x}\n"), "text", -1, -1,
         "group 2 is missing or empty", true},
        {"tutorial step waiting for nothing",
         level(1, kRules + "help d{t:Hi;p:up}m{a:n}t{a:n}g{delete:2,2}s{x}\n"), "text", -1, -1,
         "the target \"delete\" is none of", true},
        {"tutorial step watching a cell off the board",
         level(1, kRules + "help d{t:Hi;p:up}m{a:n}t{a:n}g{del:4,2}s{x}\n"), "text", -1, -1,
         "needs a playable cell x,y, not \"4,2\"", true},
        {"level number", level(300, kRules), "level number", -1, -1,
         "levels are 0-192 and the timed boards 400-404", true},
    };
    // A failed expectation does not stop the loop, so one run shows every case that is off.
    for (const BrokenCase& c : cases) {
        const std::vector<LevelIssue> issues = validateLevel(modelOf(c.text));
        const std::string all = allTexts(issues);
        // The whole list is searched because the order of the issues is not part of what is
        // tested. Rule, cell and fragment have to meet in the same issue; a right message on the
        // wrong cell does not count.
        bool found = false;
        for (const LevelIssue& i : issues)
            found = found || (i.rule == c.rule && i.x == c.x && i.y == c.y &&
                              i.message.find(c.fragment) != std::string::npos);
        EXPECT_TRUE(found) << c.what << ": expected rule \"" << c.rule << "\" at (" << c.x << ", "
                           << c.y << ") with \"" << c.fragment << "\", got:\n"
                           << all;
        // Exactly one issue shows that a fault does not set off unrelated rules as well. Together
        // with the search above, it means the expected issue is the only one.
        if (c.alone) {
            EXPECT_EQ(issues.size(), 1u) << c.what << ":\n" << all;
        }
    }
}

// The counterpart of the broken tutorial steps in the table: it guards against rules so strict
// that they refuse good steps.
TEST(LevelValidatorTest, WellFormedTutorialStepsPass) {
    // The two steps name their groups differently, dialog and d or mask and m, yet both must pass.
    // The first has a colon inside its spoken text, which must not upset the reading of the
    // fields, and its del:1,3 names an open cell, where the broken case has 4,2 on the ring. The
    // second waits for a plain click, with no cell.
    const std::string steps =
        "help dialog{t:Swap these: two;p:down}mask{a:n;b:n;c:1,2+1,3}touch{a:n;b:n;c:1,2+1,3}"
        "target{del:1,3}spare{x}\n"
        "help d{t:Now tap;p:mid}m{a:n;b:0,0,640,200;c:n}t{a:n;b:0,0,640,200;c:n}g{click}s{-}\n";
    const std::vector<LevelIssue> issues = validateLevel(modelOf(level(1, kRules + steps)));
    EXPECT_TRUE(issues.empty()) << allTexts(issues);
}

// Compares whole texts, so a change of wording or punctuation in text() or in these two rules
// shows up here, while the table above checks fragments only.
TEST(LevelValidatorTest, MessagesNameTheLevelTheCellAndTheRule) {
    const std::vector<LevelIssue> issues =
        validateLevel(modelOf(level(7, kRules, rows("#  .  b1* .  #"))));
    // ASSERT rather than EXPECT: with an empty list, the next statement would read past the end of
    // the vector.
    ASSERT_EQ(issues.size(), 1u);
    EXPECT_EQ(issues[0].text(),
              "Level 7, cell (2, 1), rule \"ice\": ice over blocker 26; ice goes only over colour "
              "or small pieces");
    // A fault of the level as a whole. Its text goes straight from the level to the rule, without
    // the cell part that the first message has.
    const std::vector<LevelIssue> whole = validateLevel(modelOf(level(8, kRules)));
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_EQ(whole[0].text(), "Level 8, rule \"key\": level 8 teaches the key: it needs one");
}

// Starts from a valid model and damages its layers and properties directly, to reach rules that
// the other cases do not get to through the text form.
TEST(LevelValidatorTest, FileLevelFaultsThatNoDescriptionWrites) {
    LevelModel m = modelOf(level(1, kRules));
    // A hole on a playable cell, a key exit off the board, a stray collision tile, ice
    // turned by flip flags.
    m.collision[m.index(1, 1)] = kTileHole;
    // Column 0 is part of the locked ring, so this exit is not on a playable cell.
    m.collision[m.index(0, 2)] = kTileKeyExit;
    m.collision[m.index(0, 3)] = 50;
    // The flip flags share one value with the tile id, so OR-ing them in keeps the ice id readable
    // while marking the tile as turned.
    m.special[m.index(3, 3)] = kIdIce | flagsForRotation(90);
    m.bg[m.index(2, 3)] = 39;
    // Removes the entry itself, so the rule meets a missing property and not an odd value.
    m.properties.erase("bossID");
    // All six faults are validated in one pass, so the test also requires the validator to go on
    // after its first finding. Each fault sits on a cell of its own, which keeps the messages
    // apart.
    const std::string all = allTexts(validateLevel(m));
    for (const char* expected : {
             "Level 1, cell (1, 1), rule \"hole\": a hole (49) must not be playable",
             "Level 1, cell (0, 2), rule \"key exit\": the key exit (57) must be on a playable "
             "cell",
             "Level 1, cell (0, 3), rule \"collision\": collision tile 50",
             "Level 1, cell (3, 3), rule \"special\": only sticks are turned",
             "Level 1, cell (2, 3), rule \"background\": background tile 39",
             "Level 1, rule \"property\": the property \"bossID\" is missing",
         })
        EXPECT_NE(all.find(expected), std::string::npos) << expected << "\ngot:\n" << all;

    // Only the size message is looked for; whatever else the enlarged board gives rise to is left
    // open.
    LevelModel big = modelOf(level(1, kRules));
    big.resize(12, 12);
    EXPECT_NE(allTexts(validateLevel(big)).find("rule \"size\": the board is 12 x 12 cells"),
              std::string::npos);
}

// The first four lines are round trips, in which a mistake shared by both functions could cancel
// out. The raw flag values after them pin rotationForFlags on its own.
TEST(LevelValidatorTest, RotationFlagsFollowTheLoadersTable) {
    EXPECT_EQ(rotationForFlags(flagsForRotation(0)), 0);
    EXPECT_EQ(rotationForFlags(flagsForRotation(90)), 90);
    EXPECT_EQ(rotationForFlags(flagsForRotation(180)), 180);
    EXPECT_EQ(rotationForFlags(flagsForRotation(270)), 270);
    // The loader reads the vertical flag alone as 180 and ignores horizontal without diagonal.
    EXPECT_EQ(rotationForFlags(0x40000000u), 180);
    EXPECT_EQ(rotationForFlags(0x80000000u), 0);
    // The diagonal flag alone reads as 270.
    EXPECT_EQ(rotationForFlags(0x20000000u), 270);
}

// Gathers every boss level from 0 to 24 and compares the whole list, so an extra boss level fails
// the test just as a missing one does. The table above relies on this list: level 1 must not have
// a boss, level 12 must.
TEST(LevelValidatorTest, BossLevelsFollowTheWorldMap) {
    std::vector<int> chapterOne;
    for (int n = 0; n <= 24; ++n)
        if (isBossLevel(n)) chapterOne.push_back(n);
    EXPECT_EQ(chapterOne, (std::vector<int>{0, 5, 12, 18, 24}));
    // 192 is the last story level, so 193 checks the step past the end, and 400 is the first timed
    // board.
    EXPECT_TRUE(isBossLevel(192));
    EXPECT_TRUE(isBossLevel(170));
    EXPECT_FALSE(isBossLevel(193));
    EXPECT_FALSE(isBossLevel(400));
}
