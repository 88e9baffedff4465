/*
 * Checks how story lines of the form face;side;name;text are parsed, cut to length, read in
 * sequence from numbered dialog keys and placed on screen. The parsing tests feed strings straight
 * to DialogueLines and also search the captured log, since a rejected or shortened line must leave
 * a message there.
 */
#include "board/DialogueLines.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/base/Log.h"
#include "support/CapturedLogTest.h"

namespace {

using DialogueLinesTest = testsupport::CapturedLogTest;

// When ok is false the remaining fields are placeholders and are not compared.
struct LineCase {
    const char* line;
    bool ok;
    int face;
    int side;
    const char* joined;
};

// Numbers are read from their leading digits, so 12x gives face 12 and a word gives 0 without
// rejecting the line.
TEST_F(DialogueLinesTest, LineTable) {
    const LineCase cases[] = {
        {"3;1;Pip;Hello there", true, 3, 1, "Pip:Hello there"},
        {"12x;2;Bo;Hi", true, 12, 2, "Bo:Hi"},
        {"face;7;Bo;Hi", true, 0, 7, "Bo:Hi"},
        // A ';' inside the text ends it.
        {"1;1;Pip;Watch out; the rest", true, 1, 1, "Pip:Watch out"},
        {"1;2;小明;你好", true, 1, 2, "小明:你好"},
        // A leading separator is skipped like the splitter does everywhere.
        {";4;1;Pip;Hi", true, 4, 1, "Pip:Hi"},
        {"1;1;;", false, 0, 0, ""},
        {"1;1;Pip", false, 0, 0, ""},
        {"1;1", false, 0, 0, ""},
        {"", false, 0, 0, ""},
    };
    for (const LineCase& c : cases) {
        const auto line = DialogueLines::parseLine(c.line, 5);
        ASSERT_EQ(line.has_value(), c.ok) << c.line;
        // A rejected line holds no value, so the checks below must not dereference it.
        if (!c.ok) continue;
        EXPECT_EQ(line->step, 5);
        EXPECT_EQ(line->face, c.face) << c.line;
        EXPECT_EQ(line->side, c.side) << c.line;
        EXPECT_EQ(line->joined, c.joined) << c.line;
    }
    EXPECT_NE(log.find("dialog5: \"1;1;Pip\" has 3 of 4 fields, skipped"), std::string::npos);
}

TEST_F(DialogueLinesTest, LongTextIsCutOnAWholeCharacter) {
    // "Pip:" is 4 bytes; 99 three-byte characters make 301 bytes in all.
    std::string text;
    for (int i = 0; i < 99; ++i) text += "好";
    const auto line = DialogueLines::parseLine("1;1;Pip;" + text, 1);
    ASSERT_TRUE(line.has_value());
    // The 99th character would end at byte 301, so the cut falls back to 98 whole ones, 298 bytes.
    EXPECT_EQ(line->joined.size(), 4u + 98 * 3);
    EXPECT_EQ(line->joined.substr(line->joined.size() - 3), "好");
    // Only the joined string is shortened; the text field keeps all 99 characters.
    EXPECT_EQ(line->text, text);
    EXPECT_NE(log.find("cut"), std::string::npos);
    EXPECT_EQ(DialogueLines::cutUtf8("abc", 299), "abc");
    EXPECT_EQ(DialogueLines::cutUtf8("a好", 3), "a");
}

TEST_F(DialogueLinesTest, ReadsUntilTheFirstEmptyAndSkipsBrokenLines) {
    const std::map<std::string, std::string> props = {
        {"dialog1", "1;1;Pip;One"},
        {"dialog2", "broken"},
        {"dialog3", "2;2;Bo;Three"},
        {"dialog5", "3;1;Pip;Five"},  // after the gap at 4: never read
    };
    const auto lines = DialogueLines::parseAll([&](const std::string& key) {
        const auto it = props.find(key);
        // A missing key reads as an empty string, which is what ends the reading at dialog4.
        return it == props.end() ? std::string() : it->second;
    });
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].joined, "Pip:One");
    // The step is the key's number, not the position in the list, so skipping dialog2 leaves 3
    // here.
    EXPECT_EQ(lines[1].step, 3);
    EXPECT_EQ(lines[1].joined, "Bo:Three");
    EXPECT_NE(log.find("dialog2: \"broken\""), std::string::npos);
    EXPECT_TRUE(DialogueLines::parseAll(nullptr).empty());
}

TEST(DialogueBoxPosition, SidesAndPrevious) {
    const engine::Vec2 prev(11, 22);
    // Odd sizes show the halves are whole numbers: 641 gives 320, and 961 gives 480, plus 200 for
    // side 1 or minus 200 for side 2.
    engine::Vec2 p = DialogueLines::boxPosition(1, prev, 641, 961);
    EXPECT_EQ(p.x, 320);
    EXPECT_EQ(p.y, 680);
    p = DialogueLines::boxPosition(2, prev, 641, 961);
    EXPECT_EQ(p.y, 280);
    p = DialogueLines::boxPosition(3, prev, 641, 961);
    EXPECT_EQ(p.x, 11);
    EXPECT_EQ(p.y, 22);
}

}  // namespace
