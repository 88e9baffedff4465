/*
 * Exercises the player's progress held in mData: jewels, keys, boosters, level records and
 * unlocking. Most checks compare three places: the field in memory, the value mSave returns at
 * once, and the value committedString finds after a commit. Level numbers run from 1 to 192, while
 * the arrays behind them start at 0, so many cases sit on those edges.
 */
#include <cstdio>

#include "CoreTestSupport.h"

namespace {

using PlayerDataTest = CoreTest;

// Builds the storage key of a level's record, so a test can plant or inspect the raw text without
// going through mData.
std::string stageKey(int level) {
    char key[32];
    std::snprintf(key, sizeof key, "StageData_%d", level);
    return key;
}

TEST_F(PlayerDataTest, JewelsAndKeysFloorAtZeroAndSave) {
    mData::m_Jewel = 30;
    // 30 - 50 would be -20, so the floor applies. The new value reaches mSave even without a
    // commit, which is why the next two reads differ.
    mData::addJewel(-50, false);
    EXPECT_EQ(mData::m_Jewel, 0);
    EXPECT_EQ(mSave::getStringForKey("Jewel"), "0");
    EXPECT_EQ(committedString("Jewel"), "");  // not asked to commit
    mData::addJewel(120, true);
    EXPECT_EQ(committedString("Jewel"), "120");

    mData::addKey(3);
    mData::addKey(-5);
    EXPECT_EQ(mData::m_Key, 0);
    EXPECT_EQ(committedString("Key"), "0");  // keys always commit
}

// A present booster is used before an owned one. The first -1 takes the present and leaves the
// owned count at 5; the second finds no present left and lowers it to 4.
TEST_F(PlayerDataTest, LevelBoostersAreSpentFirstAndOnlyByOne) {
    mData::m_zPropNum[2] = 5;
    mData::m_zPresentProp[2] = 1;
    mData::addProp(2, -1, true);
    EXPECT_EQ(mData::m_zPresentProp[2], 0);
    EXPECT_EQ(mData::m_zPropNum[2], 5);
    EXPECT_EQ(mSave::getStringForKey("Prop_2"), "");  // a free booster saves nothing
    mData::addProp(2, -1, true);
    EXPECT_EQ(mData::m_zPropNum[2], 4);
    EXPECT_EQ(committedString("Prop_2"), "4");

    mData::m_zPresentProp[2] = 1;
    mData::addProp(2, -2, false);  // only exactly -1 uses the free one
    EXPECT_EQ(mData::m_zPresentProp[2], 1);
    EXPECT_EQ(mData::m_zPropNum[2], 2);
    // Only 2 are owned at this point, so taking 7 stops at 0 instead of going negative.
    mData::addProp(2, -7, false);
    EXPECT_EQ(mData::m_zPropNum[2], 0);
}

TEST_F(PlayerDataTest, ExtraMovesAreHeldOnceAndBadIndexesChangeNothing) {
    // Slot 9 is capped at one: adding 3 to an empty slot leaves 1, and the capped number is what
    // gets saved.
    mData::addProp(9, 3, false);
    EXPECT_EQ(mData::m_zPropNum[9], 1);
    EXPECT_EQ(mSave::getIntForKey("Prop_9"), 1);
    // A copy taken before the calls with bad indexes, so a write to any slot would show up, not
    // just one to a neighbour.
    const auto before = mData::m_zPropNum;
    mData::addProp(10, 1, true);
    mData::addProp(-1, 1, true);
    EXPECT_EQ(mData::m_zPropNum, before);
    EXPECT_TRUE(logged("booster index 10"));
}

TEST_F(PlayerDataTest, PresentBoostersByLevel) {
    // Each row lists the whole expected array, so a gift landing in a wrong slot fails as well as
    // a missing one. An empty row means that the level gives nothing.
    const struct {
        int level;
        std::array<int, 10> expected;
    } cases[] = {{5, {1, 0, 0, 0, 0, 0, 0, 0, 1, 0}},
                 {15, {0, 0, 0, 1, 0, 0, 0, 0, 0, 0}},
                 {19, {0, 1, 0, 0, 0, 1, 0, 0, 0, 0}},
                 {21, {0, 0, 0, 0, 1, 0, 0, 0, 0, 0}},
                 {6, {}},
                 {0, {}}};
    for (const auto& c : cases) {
        mData::m_zPresentProp.fill(7);  // earlier gifts are cleared
        mData::setPresentProp(c.level);
        EXPECT_EQ(mData::m_zPresentProp, c.expected) << "level " << c.level;
    }
}

TEST_F(PlayerDataTest, LastSelectWritesOnlyAChange) {
    // Setting the value already held must skip the write, which the empty stored string proves.
    mData::setLastSelect(1);  // same as the initial value
    EXPECT_EQ(mSave::getStringForKey("LastSelectLevel"), "");
    mData::setLastSelect(14);
    EXPECT_EQ(mData::m_lastSelct, 14);
    EXPECT_EQ(committedString("LastSelectLevel"), "14");
}

TEST_F(PlayerDataTest, RecordKeepsTheBestAndStoresItsFieldsInOrder) {
    mData::saveStageData(12, 3, false, 5000, 800, 1);
    // The second save is worse in stars and story score but better in challenge score and boxes.
    // Each of these is merged on its own, so the record ends up with the better half of both
    // calls.
    mData::saveStageData(12, 2, true, 4000, 900, 3);
    const _StageSaveData r = mData::getStageData(12);
    EXPECT_EQ(r.star, 3);
    EXPECT_EQ(r.storyScore, 5000);
    EXPECT_EQ(r.challengeScore, 900);
    EXPECT_EQ(r.challengeBoxNum, 3);
    // stars, key, story best, challenge best, boxes; committed at once
    EXPECT_EQ(committedString(stageKey(12)), "3,1,5000,900,3");
    mData::saveStageData(12, false);  // the short form changes only the key flag
    EXPECT_EQ(mSave::getStringForKey(stageKey(12)), "3,0,5000,900,3");
    EXPECT_EQ(mData::keyData[0], 0);  // saving never sets the key bit itself
}

TEST_F(PlayerDataTest, KeyBitsByLevel) {
    // One word of keyData covers 12 levels: the word is (level - 1) / 12 and the bit is the
    // remainder. Level 192 gives 191 / 12 = 15, remainder 11.
    const struct {
        int level, word, bit;
    } cases[] = {{1, 0, 0}, {12, 0, 11}, {13, 1, 0}, {192, 15, 11}};
    for (const auto& c : cases) {
        mData::keyData.fill(0);
        mSave::setStringForKey(stageKey(c.level), "1,1,0,0,0");
        mData::loadStageData(static_cast<unsigned>(c.level));
        EXPECT_EQ(mData::keyData[c.word], 1 << c.bit) << "level " << c.level;
        EXPECT_TRUE(mData::isKeyCollected(c.level));
        // Looks at a neighbouring level to catch an off-by-one bit. Level 1 has no lower
        // neighbour, so level 2 stands in.
        EXPECT_FALSE(mData::isKeyCollected(c.level == 1 ? 2 : c.level - 1));
        // A record without the key never clears a collected one.
        mSave::setStringForKey(stageKey(c.level), "1,0,0,0,0");
        mData::loadStageData(static_cast<unsigned>(c.level));
        EXPECT_TRUE(mData::isKeyCollected(c.level));
    }
}

TEST_F(PlayerDataTest, LevelsOutsideTheMapAreEmptyAndChangeNothing) {
    mData::saveStageData(1, 2, true, 100, 0, 0);
    mData::setKeyCollected(1);
    const auto records = mData::m_stageSaveData;
    const auto keys = mData::keyData;
    // Covers both sides of the range 1 to 192. As unsigned, -1 becomes a huge number, so the upper
    // bound check has to catch it.
    for (int level : {0, 193, 400, 404, -1}) {
        const unsigned u = static_cast<unsigned>(level);
        mData::saveStageData(u, 3, true, 999, 999, 3);
        mData::saveStageData(u, true);
        mSave::setStringForKey(stageKey(level), "3,1,9,9,9");
        mData::loadStageData(u);
        mData::setKeyCollected(level);
        const _StageSaveData r = mData::getStageData(level);
        EXPECT_EQ(r.star + r.storyScore + r.challengeScore + r.challengeBoxNum, 0) << level;
        EXPECT_FALSE(mData::isKeyCollected(level));
    }
    EXPECT_EQ(mSave::getStringForKey(stageKey(193)), "3,1,9,9,9");  // only the test wrote it
    EXPECT_EQ(mData::keyData, keys);
    for (int i = 0; i < mData::kLevelCount; ++i) {
        EXPECT_EQ(mData::m_stageSaveData[i].star, records[i].star);
        EXPECT_EQ(mData::m_stageSaveData[i].storyScore, records[i].storyScore);
    }
}

TEST_F(PlayerDataTest, ShortOrMissingRecordsLoadSafely) {
    // Index 4 holds level 5. The values are non-zero so that the test can tell a kept record from
    // one reset to zero.
    mData::m_stageSaveData[4] = {3, 10, 20, 2};
    mData::loadStageData(5);  // nothing stored: logged, kept
    EXPECT_TRUE(logged("Load Stage Data Error ID = 5"));
    EXPECT_EQ(mData::getStageData(5).star, 3);

    // Only stars and key are present. The other fields must become 0 rather than keep the 10, 20
    // and 2 from before.
    mSave::setStringForKey(stageKey(5), "2,1");
    mData::loadStageData(5);
    const _StageSaveData r = mData::getStageData(5);
    EXPECT_EQ(r.star, 2);
    EXPECT_EQ(r.storyScore, 0);
    EXPECT_EQ(r.challengeScore, 0);
    EXPECT_EQ(r.challengeBoxNum, 0);
    EXPECT_TRUE(mData::isKeyCollected(5));
}

TEST_F(PlayerDataTest, OpenNextLevelOnlyAfterWinningTheNewestStoryLevel) {
    int unlockShown = 0;
    coreServices().onNextLevelOpened = [&] { ++unlockShown; };
    // Unlocking needs mode 0 and the selected level equal to the highest one. The last two rows
    // are the ends of the range: 0 opens level 1, and 192 has nothing after it.
    const struct {
        int selected, highest, mode, expectHighest;
    } cases[] = {{5, 7, 0, 7}, {7, 7, 1, 7}, {7, 7, 2, 7},
                 {7, 7, 0, 8}, {0, 0, 0, 1}, {192, 192, 0, 192}};
    int expectedUnlocks = 0;
    for (const auto& c : cases) {
        mData::m_CurSelLevel = c.selected;
        mData::m_CurLevel = c.highest;
        mData::m_CurMode = c.mode;
        mData::openNextLevel();
        EXPECT_EQ(mData::m_CurLevel, c.expectHighest) << c.selected << "/" << c.highest;
        // Counting the rows that should unlock ties the callback to real changes: here 7 to 8 and
        // 0 to 1, so two calls in all.
        if (c.expectHighest != c.highest) {
            ++expectedUnlocks;
            EXPECT_EQ(committedString("CurMaxLevel"), std::to_string(c.expectHighest));
        }
    }
    EXPECT_EQ(unlockShown, expectedUnlocks);
}

TEST_F(PlayerDataTest, TextLookupAddsAMissingKeyAsEmpty) {
    mData::m_vecLanguagesFont["nihao3"] = "Hammer";
    EXPECT_EQ(mData::getText("nihao3"), "Hammer");
    EXPECT_EQ(mData::getText("absent"), "");
    // The lookup inserts the missing key, so reading a text can grow the table.
    EXPECT_EQ(mData::m_vecLanguagesFont.count("absent"), 1u);
}

}  // namespace
