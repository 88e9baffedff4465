/*
 * Checks a label that types its text one character at a time and then blinks an end character, a
 * space, behind it. Setting the delay per character starts the typing; from then on each frame's
 * step moves a byte position through the full text, and the shown string is the part before it,
 * with or without the space. The tests feed fixed frame times and compare both the position and
 * the string. Texts with characters of one to four bytes make sure that no character is ever cut
 * in the middle.
 */
#include "toolkit/BaseLabel.h"

#include <string>

#include "ToolkitTestSupport.h"
#include "engine/text/Utf8.h"

namespace {

class BaseLabelTest : public toolkittest::ToolkitTest {
protected:
    BaseLabel* typed(const std::string& text, float perCharacter) {
        auto label = BaseLabel::create(text, "Arial", 30);
        EXPECT_TRUE(label);
        scene->addChild(label.get());
        // This call starts the typing, so a label from typed() is already showing the space and no
        // text.
        label->setWordsShowDelay(perCharacter);
        return label.get();
    }
    // The shown text without the blinking end character.
    static std::string revealed(const BaseLabel* label) {
        // The show position is a byte offset into the full text, so it can be used as a substring
        // length directly.
        return label->getFullText().substr(0, static_cast<std::size_t>(label->getShowPosition()));
    }
};

TEST_F(BaseLabelTest, ShowsItsWholeTextUntilTypingStartsWithASpace) {
    auto label = BaseLabel::create("Hello", "Arial", 30);
    scene->addChild(label.get());
    EXPECT_EQ(label->getString(), "Hello");
    // Showing the whole text is not the same as having finished: the flag needs typing to have
    // run.
    EXPECT_FALSE(label->isShowOver());
    label->setWordsShowDelay(0.2f);
    EXPECT_EQ(label->getString(), " ");
    EXPECT_TRUE(label->isTyping());
}

TEST_F(BaseLabelTest, ThreeChineseCharactersRevealInThreeFrames) {
    BaseLabel* label = typed("你好吗", 0.2f);
    step(0.2f);
    EXPECT_EQ(revealed(label), "你");
    step(0.2f);
    EXPECT_EQ(revealed(label), "你好");
    EXPECT_FALSE(label->isShowOver());
    step(0.2f);
    EXPECT_EQ(revealed(label), "你好吗");
    EXPECT_TRUE(label->isShowOver());
}

// The name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
struct Utf8Case {
    const char* name;
    std::string text;
};

class BaseLabelUtf8Test : public BaseLabelTest, public ::testing::WithParamInterface<Utf8Case> {};

// One step a frame shows exactly one more whole character, whatever its length.
TEST_P(BaseLabelUtf8Test, EveryStepShowsOneWholeCharacter) {
    const std::string& text = GetParam().text;
    const std::vector<engine::Utf8Char> chars = engine::decodeUtf8(text);
    BaseLabel* label = typed(text, 0.1f);
    for (std::size_t i = 0; i < chars.size(); ++i) {
        step(0.1f);
        // The byte just after character i. For the text "a", a four-byte character and "z", the
        // ends are 1, 5 and 6.
        const std::size_t end = chars[i].offset + chars[i].length;
        ASSERT_EQ(label->getShowPosition(), static_cast<int>(end)) << "after character " << i;
        const std::string& shown = label->getString();
        ASSERT_EQ(shown.compare(0, end, text, 0, end), 0);
        // Either exactly the revealed bytes or one space more, as the blink may be on or off at
        // this moment.
        ASSERT_TRUE(shown.size() == end || (shown.size() == end + 1 && shown.back() == ' '));
    }
    EXPECT_TRUE(label->isShowOver());
}

// A hex escape swallows every hex digit that follows it, so a letter placed right after one must
// not be a to f; the t and z here are fine.
INSTANTIATE_TEST_SUITE_P(
    Lengths, BaseLabelUtf8Test,
    ::testing::Values(Utf8Case{"ascii", "Go on"}, Utf8Case{"twoBytes", "\xC3\xA9t\xC3\xA9"},
                      Utf8Case{"threeBytes", "第一关"}, Utf8Case{"fourBytes", "a\xF0\x9F\x98\x80z"},
                      Utf8Case{"mixed", "6元 \xC3\xBC\xF0\x9F\x8E\x81!"}),
    [](const ::testing::TestParamInfo<Utf8Case>& info) { return info.param.name; });

TEST_F(BaseLabelTest, ATruncatedLastCharacterEndsTheTextWithoutReadingPastIt) {
    BaseLabel* label = typed(std::string("ok\xE4\xBD"), 0.1f);  // a 3-byte lead, 2 bytes left
    // The steps show "o", "k" and then the two leftover bytes together, which brings the position
    // to 4, the length of the text.
    step(0.1f, 3);
    EXPECT_TRUE(label->isShowOver());
    EXPECT_EQ(label->getShowPosition(), 4);
}

TEST_F(BaseLabelTest, AFirstDelayHoldsBothTheRevealAndTheBlink) {
    BaseLabel* label = typed("Wait", 0.25f);
    label->setFirstWordShowDelay(1.0f);
    // Quarter seconds add up to exactly 1.0 in floating point, so the delay ends on this boundary
    // without rounding. The next step shows one character only: time spent waiting is not saved
    // up.
    step(0.25f, 4);  // a whole second: two blink intervals and four characters' worth
    EXPECT_EQ(label->getShowPosition(), 0);
    EXPECT_EQ(label->getString(), " ");
    step(0.25f);
    EXPECT_EQ(label->getShowPosition(), 1);
}

TEST_F(BaseLabelTest, AtMostOneStepAFrameHoweverLongTheFrame) {
    BaseLabel* label = typed("abcdefgh", 0.01f);
    // Each frame is worth more than three characters at this speed, yet three frames show three.
    step(1.0f / 30, 3);
    EXPECT_EQ(label->getShowPosition(), 3);
}

TEST_F(BaseLabelTest, SetOverShowsTheRestAtOnce) {
    BaseLabel* label = typed("The whole line", 0.2f);
    step(0.2f, 2);
    label->setOver();
    EXPECT_TRUE(label->isShowOver());
    EXPECT_EQ(label->getString(), "The whole line");
    // A further frame must not push the position past the end of the text.
    step(0.2f);
    EXPECT_EQ(label->getShowPosition(), static_cast<int>(label->getFullText().size()));
}

TEST_F(BaseLabelTest, TheEndCharacterBlinksEveryHalfSecondAfterTheText) {
    BaseLabel* label = typed("OK", 0.05f);
    step(0.05f, 2);
    ASSERT_TRUE(label->isShowOver());
    std::string seen;
    for (int i = 0; i < 8; ++i) {
        step(0.25f);
        // Any text other than the two expected ones becomes a question mark, so a failure shows at
        // which sample it went wrong.
        seen += label->getString() == "OK " ? '+' : label->getString() == "OK" ? '-' : '?';
    }
    // Blink time counts from the start of typing (0.1 s before the first sample): the end
    // character appears at 0.5 s, goes at 1.0 s, and so on.
    EXPECT_EQ(seen, "-++--++-");
}

TEST_F(BaseLabelTest, ARealTrailingSpaceOfTheTextStaysThroughTheBlink) {
    BaseLabel* label = typed("Hi ", 0.05f);
    step(0.05f, 3);
    ASSERT_TRUE(label->isShowOver());
    // These samples run from 0.40 to 1.65 seconds and so see the end character come, go and come
    // again.
    for (int i = 0; i < 6; ++i) {
        step(0.25f);
        ASSERT_EQ(label->getString().compare(0, 3, "Hi "), 0) << "blink " << i;
    }
    // The end character is on at the last sample, so the text then ends in two spaces. Finishing
    // removes that one and leaves the text's own.
    label->setOver();
    EXPECT_EQ(label->getString(), "Hi ");
}

}  // namespace
