/*
 * Checks how a tutorial step written as one string of five brace groups becomes text, point lists,
 * a target and finger points, with no board involved. splitGroups cuts the string into dialog,
 * mask, touch, target and spare; parse also reads the values inside them; fingerCorners then works
 * on the parsed result. Malformed input is expected to leave the affected fields empty while what
 * was read before it stays, and several tests also look for the reason in the text captured by the
 * fixture's log.
 */
#include "board/TutorialScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "support/CapturedLogTest.h"

namespace {

using engine::Vec2;

// Fixes the element type of nested braces, so {{1, 2}} is taken as a list holding one point.
std::vector<Vec2> pts(std::initializer_list<Vec2> list) {
    return list;
}

// Compares point lists with a readable failure.
::testing::AssertionResult samePoints(const std::vector<Vec2>& got, const std::vector<Vec2>& want) {
    // Both lists are compared as printed text, so order and count matter, but coordinates are cut
    // to whole numbers first: 3.9 would equal 3.
    auto text = [](const std::vector<Vec2>& v) {
        std::string s;
        for (Vec2 p : v) s += "(" + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) + ")";
        return s;
    };
    if (text(got) == text(want)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << text(got) << " want " << text(want);
}

using TutorialScriptTest = testsupport::CapturedLogTest;

// One script that fills all five groups; the exact strings expected from it in the tests below
// must change along with it.
const char* kExample =
    "dialog{t:Swap these two;p:down}mask{a:n;b:n;c:3,4+3,5}touch{a:n;b:n;c:3,4+3,5}"
    "target{del:3,5}spare{x}";

TEST_F(TutorialScriptTest, ExampleStepReadsEveryPart) {
    const HelpScript s = TutorialScript::parse(kExample);
    EXPECT_EQ(s.groups.dialog, "t:Swap these two;p:down");
    EXPECT_EQ(s.groups.spare, "x");
    EXPECT_EQ(s.text, "Swap these two");
    EXPECT_EQ(s.position, "down");
    EXPECT_TRUE(s.mask.panel.empty());
    EXPECT_TRUE(s.mask.screen.empty());
    EXPECT_TRUE(samePoints(s.mask.cells, pts({{3, 4}, {3, 5}})));
    EXPECT_TRUE(samePoints(s.touch.cells, pts({{3, 4}, {3, 5}})));
    EXPECT_EQ(s.targetKind, HELP_TARGET_DEL);
    ASSERT_TRUE(s.hasTargetCell);
    EXPECT_EQ(s.targetCell.x, 3);
    EXPECT_EQ(s.targetCell.y, 5);
    EXPECT_TRUE(samePoints(s.fingerCells, pts({{3, 4}, {3, 5}})));
    // The touch group gives "n" for both of its rectangle lists, so only its cells supply finger
    // points.
    EXPECT_TRUE(TutorialScript::fingerCorners(s).empty());
    // Every group and the target reach the log.
    EXPECT_NE(log.find("t:Swap these two;p:down\n"), std::string::npos);
    EXPECT_NE(log.find("del 3,5\n"), std::string::npos);
}

// The expected count tells how many groups were read before the first mismatch, from 0 to 5;
// dialog is the first group and target the fourth, so together they show where reading stopped.
struct GroupCase {
    const char* script;
    int matched;
    const char* dialog;
    const char* target;
};

// Groups are read in order and a mismatch ends the reading. With an empty "m{}" only the dialog
// counts, giving 1; with "g{click" left open the first three count and the target stays empty.
TEST_F(TutorialScriptTest, GroupsStopAtTheFirstMismatch) {
    const GroupCase cases[] = {
        {kExample, 5, "t:Swap these two;p:down", "del:3,5"},
        // No label before the first group: nothing matches.
        {"{t:a;p:up}m{a:n}t{a:n}g{hurt}s{x}", 0, "", ""},
        {"d{t:a;p:up}m{}t{a:n}g{hurt}s{x}", 1, "t:a;p:up", ""},
        // Later groups may go without a label; trailing text is ignored.
        {"d{t:a;p:up}{a:n}{a:n}{hurt}{x}tail{more}", 5, "t:a;p:up", "hurt"},
        {"d{t:a;p:up}m{a:n}t{a:n}g{click", 3, "t:a;p:up", ""},
        {"", 0, "", ""},
        {"no groups here", 0, "", ""},
    };
    for (const GroupCase& c : cases) {
        HelpScriptGroups g;
        EXPECT_EQ(TutorialScript::splitGroups(c.script, g), c.matched) << c.script;
        EXPECT_EQ(g.dialog, c.dialog) << c.script;
        EXPECT_EQ(g.target, c.target) << c.script;
        // Spare is the fifth group, so any lower count means it was never reached.
        if (c.matched < 5) {
            EXPECT_TRUE(g.spare.empty()) << c.script;
        }
    }
}

TEST_F(TutorialScriptTest, OverlongGroupIsDroppedWithTheRest) {
    // The group content is 2 + 296 + 5 = 303 bytes, over the limit of 299. As it is the first
    // group, the count is 0 and the well-formed groups behind it are lost too.
    const std::string big = "d{t:" + std::string(296, 'a') + ";p:up}m{a:n}t{a:n}g{hurt}s{x}";
    HelpScriptGroups g;
    EXPECT_EQ(TutorialScript::splitGroups(big, g), 0);
    EXPECT_TRUE(g.dialog.empty());
    EXPECT_TRUE(g.target.empty());
    EXPECT_NE(log.find("longer than 299"), std::string::npos);
    // 299 bytes still fit.
    const std::string fits = "d{t:" + std::string(297, 'a') + "}";
    EXPECT_EQ(TutorialScript::splitGroups(fits, g), 1);
    EXPECT_EQ(g.dialog.size(), 299u);
}

struct ListCase {
    const char* cells;
    std::vector<Vec2> want;
};

// Entries are joined by "+" and each needs two numbers. Stray plus signs add no point, and a
// surplus number is dropped, so "3,4,9" still gives (3,4).
TEST_F(TutorialScriptTest, CellListForms) {
    const ListCase cases[] = {
        {"n", {}},
        {"no", {}},
        {"none", {}},
        {"3,4", {{3, 4}}},
        {"3,4+3,5", {{3, 4}, {3, 5}}},
        {"+3,4", {{3, 4}}},
        {"3,4+", {{3, 4}}},
        // Too few numbers: that entry is skipped, the others stay.
        {"3+5,6", {{5, 6}}},
        {"3,4,9", {{3, 4}}},
    };
    for (const ListCase& c : cases) {
        // The tested list is the last one of the mask group, so a failure in it cannot empty
        // another mask list.
        const HelpScript s = TutorialScript::parse(std::string("d{t:a;p:up}m{a:n;b:n;c:") +
                                                   c.cells + "}t{a:n;b:n;c:n}g{click}s{x}");
        EXPECT_TRUE(samePoints(s.mask.cells, c.want)) << c.cells;
    }
    EXPECT_NE(log.find("entry \"3\" needs 2 numbers"), std::string::npos);
}

TEST_F(TutorialScriptTest, MissingOrEmptyListEmptiesTheListsAfterIt) {
    // The lists are read in the order a, b, c. Here b has no value, so c comes out empty although
    // "3,4" is valid, while a keeps its corner and size as two points.
    HelpScript s = TutorialScript::parse("d{t:a;p:up}m{a:1,2,3,4;b:;c:3,4}t{a:n}g{click}s{x}");
    EXPECT_TRUE(samePoints(s.mask.panel, pts({{1, 2}, {3, 4}})));
    EXPECT_TRUE(s.mask.screen.empty());
    EXPECT_TRUE(s.mask.cells.empty());
    s = TutorialScript::parse("d{t:a;p:up}m{a:n;b:5,6,7,8}t{a:n}g{click}s{x}");
    EXPECT_TRUE(samePoints(s.mask.screen, pts({{5, 6}, {7, 8}})));
    EXPECT_TRUE(s.mask.cells.empty());
    // A panel rectangle with three numbers is outside the format: skipped, never read past.
    s = TutorialScript::parse("d{t:a;p:up}m{a:1,2,3+4,5,6,7;b:n;c:n}t{a:n}g{click}s{x}");
    EXPECT_TRUE(samePoints(s.mask.panel, pts({{4, 5}, {6, 7}})));
    // A list over 99 bytes is refused with the lists after it.
    std::string longList = "1,1";
    while (longList.size() <= 99) longList += "+1,1";
    // The loop adds 4 bytes at a time to the first 3 and leaves at 103, the first length above 99.
    s = TutorialScript::parse("d{t:a;p:up}m{a:n;b:n;c:" + longList + "}t{a:n}g{click}s{x}");
    EXPECT_TRUE(s.mask.cells.empty());
    EXPECT_NE(log.find("list longer than 99"), std::string::npos);
}

// Only the first colon separates the key from its value, so a colon inside the shown text
// survives.
TEST_F(TutorialScriptTest, DialogTextAndWord) {
    HelpScript s = TutorialScript::parse("d{t:Time: 3 moves;p:mid}m{a:n}t{a:n}g{click}s{x}");
    EXPECT_EQ(s.text, "Time: 3 moves");
    EXPECT_EQ(s.position, "mid");
    // Multi-byte text passes whole.
    s = TutorialScript::parse("d{t:交换这两个;p:up}m{a:n}t{a:n}g{click}s{x}");
    EXPECT_EQ(s.text, "交换这两个");
    EXPECT_EQ(s.position, "up");
    s = TutorialScript::parse("d{t;p}m{a:n}t{a:n}g{click}s{x}");
    EXPECT_TRUE(s.text.empty());
    EXPECT_TRUE(s.position.empty());
    // With "t:" the group has 302 bytes, so it is dropped whole and the text comes back empty, not
    // shortened.
    s = TutorialScript::parse("d{t:" + std::string(300, 'a') + "}m{a:n}");
    EXPECT_TRUE(s.text.empty());
}

// The cell is compared only when hasCell is true; for the other rows the value given here has no
// meaning.
struct TargetCase {
    const char* group;
    int kind;
    bool hasCell;
    Vec2 cell;
};

// Kinds that wait for no cell ignore one that is given, as in "click:9,9". Text after a semicolon
// is ignored, and an overlong word falls back to "del" without its cell.
TEST_F(TutorialScriptTest, TargetWords) {
    const TargetCase cases[] = {
        {"del:3,5", HELP_TARGET_DEL, true, {3, 5}},
        {"freeze:1,2", HELP_TARGET_FREEZE, true, {1, 2}},
        {"hurt", HELP_TARGET_HURT, false, {}},
        {"click:9,9", HELP_TARGET_CLICK, false, {}},
        {"change:4,0;junk", HELP_TARGET_CHANGE, true, {4, 0}},
        {"clickitem", HELP_TARGET_CLICKITEM, false, {}},
        {"add:10,10", HELP_TARGET_ADD, true, {10, 10}},
        {"delete:3,5", HELP_TARGET_DEL, true, {3, 5}},
        // A cell kind with no cell waits for nothing rather than reading past the value.
        {"del:3", HELP_TARGET_DEL, false, {}},
        {"freeze", HELP_TARGET_FREEZE, false, {}},
        {"averyveryverylongword:1,1", HELP_TARGET_DEL, false, {}},
    };
    for (const TargetCase& c : cases) {
        const HelpScript s =
            TutorialScript::parse(std::string("d{t:a;p:up}m{a:n}t{a:n}g{") + c.group + "}s{x}");
        EXPECT_EQ(s.targetKind, c.kind) << c.group;
        EXPECT_EQ(s.hasTargetCell, c.hasCell) << c.group;
        if (c.hasCell) {
            EXPECT_TRUE(samePoints({s.targetCell}, {c.cell})) << c.group;
        }
    }
    // An empty target group (a mismatch) counts as "del" without a cell.
    const HelpScript s = TutorialScript::parse("d{t:a;p:up}m{}");
    EXPECT_EQ(s.targetKind, HELP_TARGET_DEL);
    EXPECT_FALSE(s.hasTargetCell);
    EXPECT_NE(log.find("has no cell"), std::string::npos);
}

// Rectangles are stored as two points each, corner then size. The finger lists keep just the
// corners, and fingerCorners takes half as many per list, rounded down: one panel entry gives 0,
// two screen entries give 1.
TEST_F(TutorialScriptTest, FingerUsesHalfOfEachRectangleList) {
    // One panel entry: no corner; two screen entries: only the first one's corner.
    const HelpScript s = TutorialScript::parse(
        "d{t:a;p:up}m{a:n}t{a:1,2,3,4;b:10,20,5,5+30,40,5,5;c:2,2}g{click}s{x}");
    EXPECT_TRUE(samePoints(s.fingerPanel, pts({{1, 2}})));
    EXPECT_TRUE(samePoints(s.fingerScreen, pts({{10, 20}, {30, 40}})));
    EXPECT_TRUE(samePoints(TutorialScript::fingerCorners(s), pts({{10, 20}})));
    EXPECT_TRUE(samePoints(s.fingerCells, pts({{2, 2}})));
    // Taking the finger points leaves the touch list itself whole, with the sizes still between
    // the corners.
    EXPECT_TRUE(samePoints(s.touch.screen, pts({{10, 20}, {5, 5}, {30, 40}, {5, 5}})));
}

}  // namespace
