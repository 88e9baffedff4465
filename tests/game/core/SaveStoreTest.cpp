/*
 * Covers the text coding and the typed getters and setters of mSave. Keys and values are encoded
 * with a Base64-like scheme whose alphabet has only letters and digits, and the first tests pin
 * down its grouping, lengths and stopping rules. The later ones check that values are kept as
 * text, so a value written as one type can be read as another, and that setters reach the file
 * only after a flush.
 */
#include <algorithm>
#include <fstream>
#include <set>

#include "CoreTestSupport.h"

namespace {

using SaveStoreTest = CoreTest;

// Turns six-bit values into characters of the game's own alphabet, so the expected codes stay
// right if its order changes. Values must be below 62, the size of that alphabet.
std::string symbols(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s += mSave::encode_chars[v];
    return s;
}

TEST_F(SaveStoreTest, AlphabetHoldsEveryDigitAndLetterOnce) {
    const std::string alphabet = mSave::encode_chars;
    // Six bits have 64 values but the alphabet has 62 characters, so two values have no character
    // of their own. This is behind the limit on '?' tested further down.
    ASSERT_EQ(alphabet.size(), 62u);
    std::set<char> seen(alphabet.begin(), alphabet.end());
    EXPECT_EQ(seen.size(), 62u);
    for (char c : alphabet) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << c;
}

TEST_F(SaveStoreTest, EncodeGroupsBitsAsBase64AndWritesNoPadding) {
    // "Man" is Base64 "TWFu": six-bit values 19, 22, 5, 46.
    EXPECT_EQ(mSave::encode("Man"), symbols({19, 22, 5, 46}));
    // Leftover bits are filled up with zeros on the right. The last four bits of "a" are 0001,
    // which become 000100, or 4.
    EXPECT_EQ(mSave::encode("Ma"), symbols({19, 22, 4}));
    EXPECT_EQ(mSave::encode("M"), symbols({19, 16}));
    // The length is the bit count divided by six, rounded up: "abcd" has 32 bits and needs 6
    // symbols, where padded Base64 would give 8.
    const struct {
        std::string text;
        std::size_t length;
    } cases[] = {{"", 0}, {"a", 2}, {"ab", 3}, {"abc", 4}, {"abcd", 6}, {"abcdef", 8}};
    for (const auto& c : cases) EXPECT_EQ(mSave::encode(c.text).size(), c.length) << c.text;
}

TEST_F(SaveStoreTest, DecodeInvertsEncodeForEverythingTheGameStores) {
    for (const std::string text :
         {"a", "Jewel", "StageData_192", "Prop_9", "IsShowFingerInLever1", "-2147483648",
          "0.500000", "1,0,250,0,0", "3,1,123456,7890,3", "under_score", "x.y-z,w"}) {
        EXPECT_EQ(mSave::decode(mSave::encode(text)), text);
    }
}

TEST_F(SaveStoreTest, PrintableAsciiRoundTripsInEveryPositionOfAGroup) {
    // '?' and DEL as the third byte of a group share the symbol of '>' and are never stored.
    std::string printable;
    // In ASCII text only the fourth symbol of a group, the low six bits of the third byte, can
    // reach 62 or 63. '?' is 63 there and would come back as '>', so it is left out.
    for (char c = ' '; c <= '~'; ++c)
        if (c != '?') printable += c;
    // Putting 0, 1 or 2 characters in front moves each printable character through all three byte
    // positions of a group.
    for (std::size_t shift = 0; shift < 3; ++shift) {
        const std::string text = std::string(shift, 'x') + printable;
        const std::string code = mSave::encode(text);
        for (char c : code) EXPECT_TRUE(mSave::is_encodechars(static_cast<unsigned char>(c)));
        EXPECT_EQ(mSave::decode(code), text);
    }
}

TEST_F(SaveStoreTest, DecodeStopsAtEqualsOrAForeignCharacterAndDropsALoneLeftover) {
    const std::string abc = mSave::encode("abc");
    const std::string xyz = mSave::encode("xyz");
    // Decoding ends at the foreign character instead of skipping it, so the valid code after it
    // must not appear in the result.
    EXPECT_EQ(mSave::decode(abc + "=" + xyz), "abc");
    EXPECT_EQ(mSave::decode(abc + "+" + xyz), "abc");
    EXPECT_EQ(mSave::decode(abc + "/" + xyz), "abc");
    EXPECT_EQ(mSave::decode(abc + " " + xyz), "abc");
    // A single symbol holds six bits, too few for a byte, so it is dropped without affecting the
    // bytes before it.
    EXPECT_EQ(mSave::decode(abc + symbols({5})), "abc");  // one symbol carries no byte
    EXPECT_EQ(mSave::decode("=" + abc), "");
}

TEST_F(SaveStoreTest, MissingKeysReadAsZero) {
    EXPECT_EQ(mSave::getIntForKey("never"), 0);
    EXPECT_EQ(mSave::getLongForKey("never"), 0);
    EXPECT_EQ(mSave::getFloatForKey("never"), 0.0f);
    EXPECT_FALSE(mSave::getBoolForKey("never"));
    EXPECT_EQ(mSave::getStringForKey("never"), "");
    // A key stored with empty text reads as 0, just like a key that was never written.
    mSave::setStringForKey("empty", "");
    EXPECT_EQ(mSave::getIntForKey("empty"), 0);
}

TEST_F(SaveStoreTest, EveryTypeReadsBackAndAcrossTypes) {
    mSave::setIntForKey("i", -42);
    mSave::setLongForKey("l", 1234567890L);
    mSave::setFloatForKey("f", 0.5f);
    mSave::setBoolForKey("t", true);
    mSave::setBoolForKey("n", false);
    mSave::setIntForKey("seven", 7);
    // Number getters parse the leading digits of the stored text, so this reads as 12, while "abc"
    // has none and reads as 0.
    mSave::setStringForKey("s", "12abc");
    mSave::setStringForKey("word", "abc");

    EXPECT_EQ(mSave::getIntForKey("i"), -42);
    EXPECT_EQ(mSave::getLongForKey("l"), 1234567890L);
    EXPECT_EQ(mSave::getFloatForKey("f"), 0.5f);
    EXPECT_EQ(mSave::getStringForKey("f"), "0.500000");
    EXPECT_TRUE(mSave::getBoolForKey("t"));
    EXPECT_EQ(mSave::getIntForKey("t"), 1);
    EXPECT_FALSE(mSave::getBoolForKey("n"));
    EXPECT_TRUE(mSave::getBoolForKey("seven"));
    EXPECT_EQ(mSave::getStringForKey("seven"), "7");
    EXPECT_EQ(mSave::getLongForKey("i"), -42);
    EXPECT_EQ(mSave::getIntForKey("s"), 12);
    EXPECT_EQ(mSave::getIntForKey("word"), 0);
    mSave::setIntForKey("i", 9);  // a later write replaces the value
    EXPECT_EQ(mSave::getIntForKey("i"), 9);
}

TEST_F(SaveStoreTest, SettersDoNotCommitAndFlushDoes) {
    mSave::setIntForKey("Jewel", 300);
    // The value is already set in memory, but committedString looks at what was persisted, so it
    // must still be empty.
    EXPECT_EQ(committedString("Jewel"), "");
    mSave::flush();
    EXPECT_EQ(committedString("Jewel"), "300");
}

TEST_F(SaveStoreTest, TheStoredFileHoldsNoKeyOrValueInPlainText) {
    const std::pair<std::string, std::string> entries[] = {{"Jewel", "98765"},
                                                           {"StageData_12", "3,1,4500,0,2"},
                                                           {"TiLi", "99999"},
                                                           {"LastTiliChangeTime", "1700000123"}};
    for (const auto& [key, value] : entries) mSave::setStringForKey(key, value);
    mSave::flush();
    std::ifstream in(settingsPath, std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), {});
    // An empty file would pass all the searches below, so the test stops here if the flush wrote
    // nothing.
    ASSERT_FALSE(file.empty());
    for (const auto& [key, value] : entries) {
        // The key is searched for as well as the value, since a readable key name would show what
        // each entry holds.
        EXPECT_EQ(file.find(key), std::string::npos) << key;
        EXPECT_EQ(file.find(value), std::string::npos) << value;
        EXPECT_EQ(mSave::getStringForKey(key), value);
    }
}

}  // namespace
