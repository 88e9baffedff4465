/*
 * Checks that mTools::loadAll writes a full save on the first launch and restores the same state
 * on later ones. The usual path is loadAll, a change through mData or mSave, a flush, relaunch,
 * and loadAll again. The flush matters because values that were set but not committed are not
 * expected to survive relaunch. Other tests plant damaged, partial or out-of-range values and look
 * at what the load makes of them.
 */
#include <cstdio>
#include <tuple>

#include "CoreTestSupport.h"
#include "core/mTools.h"

namespace {

using SaveLoadTest = CoreTest;

// The format must hold a single %d, and the finished key must fit in 32 bytes, since snprintf cuts
// off anything longer.
std::string numbered(const char* format, int n) {
    char key[32];
    std::snprintf(key, sizeof key, format, n);
    return key;
}

// Everything the launch load restores, to compare two registries.
auto snapshot() {
    // Records are flattened to plain ints so that the whole snapshot can be compared with one ==.
    std::vector<int> records;
    for (const auto& r : mData::m_stageSaveData)
        records.insert(records.end(), {r.star, r.storyScore, r.challengeScore, r.challengeBoxNum});
    // A field that the launch load restores but that is absent from this tuple would go unchecked
    // in the relaunch tests, so add new ones here.
    return std::make_tuple(records, mData::keyData, mData::m_zPropNum, mData::m_Jewel, mData::m_Key,
                           mData::m_CurLevel, mData::m_lastSelct, mData::m_lastNetTime,
                           mData::m_isShowOffLevel0, mData::m_isShowFingerInLevel1,
                           mData::m_iPageOverShowTimes, mData::m_RecoverTime, mData::m_isBuyXinShou,
                           mData::m_isQuickRecover, mData::m_MaxTili, mData::m_isHaveInfinity,
                           mData::m_Tili, mData::m_lastChangeTime, mData::m_lastCount,
                           mData::m_giftFlag, mData::m_vecLoadingTip);
}

TEST_F(SaveLoadTest, FirstLaunchWritesACompleteCommittedSave) {
    mTools::loadAll();
    relaunch();  // look at what reached storage
    EXPECT_TRUE(mTools::checkSave());
    const char* keys[] = {"LastTiliChangeTime",
                          "LastTiliCount",
                          "RecoverTime",
                          "OpenBoxTimes",
                          "IsShowOffLevel0",
                          "IsShowFingerInLever1",
                          "LastNetTime",
                          "Jewel",
                          "TiLi",
                          "Key",
                          "CurMaxLevel",
                          "LastSelectLevel",
                          "IsMusicOn",
                          "IsEffectOn",
                          "IsTipOn",
                          "MaxTiliLimit",
                          "IsHaveInfinity",
                          "giftFlag",
                          "IsShowOffToday",
                          "IsBuyXinShouLiBao",
                          "IsBuyQuickRecover",
                          "saveFlag"};
    for (const char* key : keys) EXPECT_NE(mSave::getStringForKey(key), "") << key;
    for (int i = 0; i < 10; ++i) EXPECT_EQ(mSave::getStringForKey(numbered("Prop_%d", i)), "0");
    // Fatal, unlike the checks above, so a broken record writer does not print 192 failures.
    for (int level = 1; level <= 192; ++level)
        ASSERT_EQ(mSave::getStringForKey(numbered("StageData_%d", level)), "0,0,0,0,0") << level;
    EXPECT_EQ(mSave::getStringForKey("StageData_0"), "");
    EXPECT_EQ(mSave::getIntForKey("CurMaxLevel"), 0);
    EXPECT_EQ(mSave::getIntForKey("LastSelectLevel"), 1);
    EXPECT_EQ(mSave::getIntForKey("RecoverTime"), 3600);
    EXPECT_EQ(mSave::getIntForKey("MaxTiliLimit"), 8);
    EXPECT_EQ(mSave::getIntForKey("LastTiliChangeTime"), clock);
    EXPECT_TRUE(mSave::getBoolForKey("IsMusicOn"));
    EXPECT_TRUE(logged("Load = " + std::to_string(clock)));
}

TEST_F(SaveLoadTest, FirstRunThenReloadGivesTheSameRegistry) {
    mTools::loadAll();
    // Without this, two empty tip lists would compare equal and the snapshot would prove nothing
    // about them.
    ASSERT_FALSE(mData::m_vecLoadingTip.empty());  // the shipped tips
    const auto first = snapshot();
    relaunch();
    mTools::loadAll();
    EXPECT_EQ(snapshot(), first);
}

TEST_F(SaveLoadTest, ProgressSurvivesARelaunch) {
    mTools::loadAll();
    mData::addJewel(250, true);
    mData::addKey(4);
    mData::addProp(3, 2, true);
    mData::saveStageData(13, 3, true, 4200, 0, 0);
    mData::setKeyCollected(13);
    mData::saveStageData(192, 1, false, 10, 20, 2);
    // openNextLevel advances only when the selected level is the highest one. A first save starts
    // at 0, so this opens level 1.
    mData::m_CurSelLevel = mData::m_CurLevel;
    mData::openNextLevel();
    mData::addTiliBySet(5, true);
    // Has to differ from the 1 that a first launch stores, because setLastSelect ignores an
    // unchanged value.
    mData::setLastSelect(1 + 1);
    mSave::setIntForKey("giftFlag", 2);
    mSave::flush();
    // The line above wrote the store directly, so the field in memory is brought into step before
    // the snapshot is taken.
    mData::m_giftFlag = 2;
    mData::m_vecLoadingTip.clear();  // reloaded at launch, not kept twice
    mTools::loadLoadingTips();
    // Taken before relaunch, so the comparison is with the state the player left, not with what
    // the load produced.
    const auto before = snapshot();
    relaunch();
    mTools::loadAll();
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(mData::m_Tili, 5);  // stamina is back without waiting for network time
}

TEST_F(SaveLoadTest, DamagedPeriodsAreRepairedAndKept) {
    mTools::loadAll();
    // Two kinds of damage: a zero and an empty text. Both must be replaced by the defaults of a
    // first launch, 8 and 3600, and the repair must itself be committed.
    mSave::setIntForKey("MaxTiliLimit", 0);
    mSave::setStringForKey("RecoverTime", "");
    mSave::flush();
    relaunch();
    mTools::loadAll();
    EXPECT_EQ(mData::m_MaxTili, 8);
    EXPECT_EQ(mData::m_RecoverTime, 3600);
    EXPECT_EQ(committedString("MaxTiliLimit"), "8");
    EXPECT_EQ(committedString("RecoverTime"), "3600");
}

TEST_F(SaveLoadTest, InfinityOverridesTheSavedStamina) {
    mTools::loadAll();
    // An ordinary stamina value is stored next to the flag, so 99999 can only come from the flag
    // taking priority.
    mSave::setIntForKey("TiLi", 3);
    mSave::setIntForKey("IsHaveInfinity", 1);
    mSave::flush();
    relaunch();
    mTools::loadAll();
    EXPECT_TRUE(mData::m_isHaveInfinity);
    EXPECT_EQ(mData::m_Tili, 99999);
}

TEST_F(SaveLoadTest, FingerFlagAndOfferCountShareOneKey) {
    // One stored number is read twice, as a flag and as a count. A stored 3 gives true and 3,
    // while a stored true gives a count of 1.
    const struct {
        bool writeBool;
        int value;
        bool finger;
        int count;
    } cases[] = {{true, 1, true, 1}, {false, 3, true, 3}, {false, 0, false, 0}};
    for (const auto& c : cases) {
        relaunch();
        mTools::loadAll();
        if (c.writeBool)
            mSave::setBoolForKey("IsShowFingerInLever1", c.value != 0);
        else
            mSave::setIntForKey("IsShowFingerInLever1", c.value);
        mSave::flush();
        relaunch();
        mTools::loadAll();
        EXPECT_EQ(mData::m_isShowFingerInLevel1, c.finger) << c.value;
        EXPECT_EQ(mData::m_iPageOverShowTimes, c.count) << c.value;
    }
}

TEST_F(SaveLoadTest, ASaveWithMissingKeysLoadsThemAsZero) {
    // With this flag the save counts as complete, so loadAll reads it instead of writing first-run
    // defaults. That is why the last selected level becomes 0 here and not 1.
    mSave::setBoolForKey("saveFlag", true);
    mSave::setIntForKey("Jewel", 40);
    mSave::flush();
    relaunch();
    mTools::loadAll();
    EXPECT_EQ(mData::m_Jewel, 40);
    EXPECT_EQ(mData::m_lastSelct, 0);
    EXPECT_EQ(mData::m_Key, 0);
    EXPECT_EQ(mData::m_Tili, 0);
    EXPECT_EQ(mSave::getStringForKey("StageData_1"), "");  // a load writes no records
}

TEST_F(SaveLoadTest, AnInterruptedFirstRunIsWrittenAgain) {
    // The flag is what marks a first run as finished. Without it the stored 777 is not trusted,
    // and the whole save is written afresh.
    mSave::setIntForKey("Jewel", 777);  // a first run that stopped before "saveFlag"
    mSave::flush();
    relaunch();
    mTools::loadAll();
    EXPECT_EQ(mSave::getIntForKey("Jewel"), 0);
    EXPECT_TRUE(mTools::checkSave());
}

TEST_F(SaveLoadTest, OptionSwitchesAreHandedOn) {
    mTools::loadAll();
    mSave::setBoolForKey("IsMusicOn", false);
    mSave::setBoolForKey("IsTipOn", false);
    mSave::flush();
    relaunch();
    // Stays empty if the callback is never called, so the final comparison also fails in that
    // case. The effect switch was left alone and keeps its first-launch value, true.
    std::vector<bool> seen;
    coreServices().applyOptionSwitches = [&](bool music, bool effect, bool tip) {
        seen = {music, effect, tip};
    };
    mTools::loadAll();
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
}

TEST_F(SaveLoadTest, LevelNumbersOffTheMapLoadAsZero) {
    mTools::loadAll();
    // One value above 192 and one below 0. Both load as 0 instead of being clamped to the nearest
    // level, and the rejected number appears in the log.
    mSave::setIntForKey("CurMaxLevel", 500);
    mSave::setIntForKey("LastSelectLevel", -3);
    mSave::flush();
    relaunch();
    mTools::loadAll();
    EXPECT_EQ(mData::m_CurLevel, 0);
    EXPECT_EQ(mData::m_lastSelct, 0);
    EXPECT_TRUE(logged("CurMaxLevel = 500"));
}

}  // namespace
