#pragma once
// The player data registry: static values that live for the whole run. Every mutator of the
// economy and of progress writes its save key at once; committing to storage is the
// caller's choice where the Part leaves it open.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "core/StageSaveData.h"

class mData {
public:
    mData() = delete;

    static constexpr int kLevelCount = 192;  // story levels 1 to 192
    static constexpr int kPropCount = 10;    // booster indexes 0 to 9
    static constexpr int kLevelsPerKeyWord = 12;
    static constexpr int kKeyWords = kLevelCount / kLevelsPerKeyWord;
    static constexpr int kDefaultRecoverTime = 3600;
    static constexpr int kDefaultMaxTili = 8;
    static constexpr int kInfiniteTili = 99999;

    // Screen and mode.
    static int m_WIDTH;
    static int m_HEIGHT;
    static int m_CurMode;     // Game_Type: 0 story, 1 challenge, 2 timed
    static int m_CurSceneID;  // SCENE_ID last passed to the loading scene

    // Economy.
    static int m_Jewel;
    static int m_Key;
    static std::array<int, kPropCount> m_zPropNum;      // held boosters, saved
    static std::array<int, kPropCount> m_zPresentProp;  // given by the current level, not saved

    // Progress.
    static std::array<_StageSaveData, kLevelCount> m_stageSaveData;  // level L at L - 1
    static std::array<int, kKeyWords> keyData;  // level L: bit (L-1) % 12 of word (L-1) / 12
    static int m_CurLevel;                      // highest open story level
    static int m_CurSelLevel;
    static int m_lastSelct;
    static int m_lastPlayedLevel;
    static int m_ReasonInBuyJewel;
    static int m_giftFlag;
    static bool m_isShowOffLevel0;
    static bool m_isShowFingerInLevel1;
    static int m_iPageOverShowTimes;
    static bool m_isBuyXinShou;
    static bool is_httpMag;

    // Texts.
    static std::vector<std::string> m_vecLoadingTip;
    static std::map<std::string, std::string> m_vecLanguagesFont;

    // Stamina and the time base.
    static int m_Tili;
    static int m_MaxTili;
    static int m_lastCount;  // seconds to the next point
    static int m_RecoverTime;
    static int m_lastChangeTime;
    static int m_TimeInterval;
    static int m_lastNetTime;
    static bool m_isOverTime;
    static bool m_isHaveInfinity;
    static bool m_isQuickRecover;

    // Economy mutators.
    static void addJewel(int n, bool flush);
    static void addKey(int n);
    static void addProp(int index, int n, bool flush);
    static void setPresentProp(int level);

    // Progress.
    static void setLastSelect(int level);
    static void openNextLevel();
    static bool isStoryLevel(int level) { return level >= 1 && level <= kLevelCount; }
    // Level records: a level outside 1-192 reads as an empty record and writes nothing.
    static void loadStageData(unsigned int level);
    static void saveStageData(unsigned int level, unsigned int stars, bool key,
                              unsigned int storyScore, unsigned int challengeScore,
                              unsigned int boxes);
    static void saveStageData(unsigned int level, bool key);
    // Writes the record as it stands in memory with this key flag, without committing.
    static void storeStageRecord(unsigned int level, bool key);
    static _StageSaveData getStageData(int level);
    static bool isKeyCollected(int level);
    static void setKeyCollected(int level);

    // The text of a key; a key the table lacks reads as "" and is added with "".
    static const std::string& getText(const std::string& key);

    // Stamina.
    static int nowSeconds();  // local seconds + m_TimeInterval
    static int getCount();
    static void addTiliByTime(int n);
    static int loadCount();
    static void addTiliBySet(int n, bool flush);
    static void addMaxTili(int n);
    static void setInfinity();
    static void setlastCount(long seconds);

    // Every value back to its program-start value (tests, and nothing else).
    static void restoreInitialValues();

private:
    static int recoverPeriod();
};
