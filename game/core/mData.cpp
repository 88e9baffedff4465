/*
 * Keeps the player's values in static memory and mirrors changes to them into the save. A mutator
 * changes the value, clamps it and writes its key through mSave; a flush then commits, at once or
 * when the caller asks. Level records travel as text: loadStageData splits it into the record
 * array, while saveStageData merges best values and has storeStageRecord write them back. The
 * collected-key flags live apart from the records, as bits in keyData, so saving a record needs
 * the flag passed in.
 */
#include "core/mData.h"

#include <cstdio>

#include "core/CoreServices.h"
#include "core/SaveKeys.h"
#include "core/mMath.h"
#include "core/mSave.h"
#include "core/mTools.h"
#include "engine/base/Log.h"

int mData::m_WIDTH = 640;
int mData::m_HEIGHT = 960;
int mData::m_CurMode = 0;
int mData::m_CurSceneID = 2;
int mData::m_Jewel = 0;
int mData::m_Key = 0;
std::array<int, mData::kPropCount> mData::m_zPropNum{};
std::array<int, mData::kPropCount> mData::m_zPresentProp{};
std::array<_StageSaveData, mData::kLevelCount> mData::m_stageSaveData{};
std::array<int, mData::kKeyWords> mData::keyData{};
int mData::m_CurLevel = 0;
int mData::m_CurSelLevel = 1;
int mData::m_lastSelct = 1;
int mData::m_lastPlayedLevel = 0;
int mData::m_ReasonInBuyJewel = 0;
int mData::m_giftFlag = 0;
bool mData::m_isShowOffLevel0 = false;
bool mData::m_isShowFingerInLevel1 = false;
int mData::m_iPageOverShowTimes = 0;
bool mData::m_isBuyXinShou = false;
bool mData::is_httpMag = false;
std::vector<std::string> mData::m_vecLoadingTip;
std::map<std::string, std::string> mData::m_vecLanguagesFont;
int mData::m_Tili = 0;
int mData::m_MaxTili = mData::kDefaultMaxTili;
int mData::m_lastCount = mData::kDefaultRecoverTime;
int mData::m_RecoverTime = mData::kDefaultRecoverTime;
int mData::m_lastChangeTime = 0;
int mData::m_TimeInterval = 0;
int mData::m_lastNetTime = 0;
bool mData::m_isOverTime = false;
bool mData::m_isHaveInfinity = false;
bool mData::m_isQuickRecover = false;

namespace {

std::string stageKey(unsigned int level) {
    char key[32];
    std::snprintf(key, sizeof key, SaveKeys::kStageDataFormat, static_cast<int>(level));
    return key;
}

// Adds without wrapping past the int range; counters then clamp as they must.
int saturatingAdd(int a, int b) {
    // Summed in 64 bits, since overflow of a signed int is undefined: 2147483000 + 1000 gives
    // 2147483647 instead of a negative count.
    const long long sum = static_cast<long long>(a) + b;
    if (sum > 2147483647LL) return 2147483647;
    if (sum < -2147483647LL - 1) return -2147483647 - 1;
    return static_cast<int>(sum);
}

}  // namespace

// A negative n spends. Overspending is not refused but stops at 0 (5 jewels and n = -8 leave 0),
// so the caller must check the balance first. Passing flush as false lets several changes share
// one commit.
void mData::addJewel(int n, bool flush) {
    m_Jewel = saturatingAdd(m_Jewel, n);
    if (m_Jewel < 0) m_Jewel = 0;
    mSave::setIntForKey(SaveKeys::kJewel, m_Jewel);
    if (flush) mSave::flush();
}

void mData::addKey(int n) {
    m_Key = saturatingAdd(m_Key, n);
    if (m_Key < 0) m_Key = 0;
    mSave::setIntForKey(SaveKeys::kKey, m_Key);
    mSave::flush();
}

void mData::addProp(int index, int n, bool flush) {
    if (index < 0 || index >= kPropCount) {
        engine::log("mData::addProp: booster index %d out of range", index);
        return;
    }
    // Boosters the level gives are spent first and are never stored.
    if (m_zPresentProp[index] != 0 && n == -1) {
        // Only an n of exactly -1 gets here. An n of -2 is taken from the held stock even while
        // the level's gift remains.
        --m_zPresentProp[index];
        return;
    }
    int& held = m_zPropNum[index];
    held = saturatingAdd(held, n);
    if (held < 0) held = 0;
    if (index == 9 && held > 1) held = 1;  // at most one extra-moves booster is held
    char key[16];
    std::snprintf(key, sizeof key, SaveKeys::kPropFormat, index);
    mSave::setIntForKey(key, held);
    if (flush) mSave::flush();
}

void mData::setPresentProp(int level) {
    // Cleared first, so gifts left unused in the previous level do not carry over; a level not
    // listed below gives none.
    m_zPresentProp.fill(0);
    switch (level) {
        case 5:
            m_zPresentProp[0] = 1;
            m_zPresentProp[8] = 1;
            break;
        case 15:
            m_zPresentProp[3] = 1;
            break;
        case 19:
            m_zPresentProp[1] = 1;
            m_zPresentProp[5] = 1;
            break;
        case 21:
            m_zPresentProp[4] = 1;
            break;
        default:
            break;
    }
}

void mData::setLastSelect(int level) {
    // An unchanged choice returns early and spares a write and a commit.
    if (level == m_lastSelct) return;
    m_lastSelct = level;
    mSave::setIntForKey(SaveKeys::kLastSelectLevel, m_lastSelct);
    mSave::flush();
}

void mData::openNextLevel() {
    // Only a story win on the highest open level moves progress: with level 12 open and selected,
    // 13 opens, while replaying level 7 changes nothing.
    if (m_CurSelLevel != m_CurLevel || m_CurMode != 0) return;
    if (m_CurLevel >= kLevelCount) return;  // the last level opens nothing after it
    ++m_CurLevel;
    mSave::setIntForKey(SaveKeys::kCurMaxLevel, m_CurLevel);
    mSave::flush();
    // Called after the commit, so the listener finds the new level already in memory and in the
    // save.
    if (coreServices().onNextLevelOpened) coreServices().onNextLevelOpened();
}

void mData::loadStageData(unsigned int level) {
    if (level < 1 || level > static_cast<unsigned int>(kLevelCount)) return;
    const std::string text = mSave::getStringForKey(stageKey(level));
    if (text.empty()) {
        engine::log("Load Stage Data Error ID = %d", static_cast<int>(level));
        return;
    }
    std::vector<std::string> pieces;
    mTools::StringSplit(text, ',', pieces);
    // A short record reads its missing numbers as 0.
    auto piece = [&](std::size_t i) {
        return i < pieces.size() ? mMath::charToInt(pieces[i].c_str()) : 0;
    };
    // The text puts the story score before the challenge score, unlike the struct's fields.
    // "3,1,5000,7200,2" reads as 3 stars, key collected, story 5000, challenge 7200 and 2 boxes.
    _StageSaveData& record = m_stageSaveData[level - 1];
    record.star = piece(0);
    const bool key = piece(1) != 0;
    record.storyScore = piece(2);
    record.challengeScore = piece(3);
    record.challengeBoxNum = piece(4);
    // A stored 0 leaves the bit as it is, so loading can set a key in memory but not take one
    // away.
    if (key) setKeyCollected(static_cast<int>(level));
}

void mData::saveStageData(unsigned int level, unsigned int stars, bool key, unsigned int storyScore,
                          unsigned int challengeScore, unsigned int boxes) {
    if (level < 1 || level > static_cast<unsigned int>(kLevelCount)) return;
    _StageSaveData& record = m_stageSaveData[level - 1];
    // Best values only ever rise; compared as unsigned 32-bit numbers.
    auto best = [](int stored, unsigned int given) {
        const unsigned int s = static_cast<unsigned int>(stored);
        return static_cast<int>(s > given ? s : given);
    };
    // With 3 stars and a story best of 5000 on record, a run of 2 stars and 6200 points leaves 3
    // and 6200.
    record.star = best(record.star, stars);
    record.storyScore = best(record.storyScore, storyScore);
    record.challengeScore = best(record.challengeScore, challengeScore);
    record.challengeBoxNum = best(record.challengeBoxNum, boxes);
    // The key flag is not merged like the values above: false overwrites a stored 1, and keyData
    // is not touched. The caller passes the flag that the save should hold.
    storeStageRecord(level, key);
    mSave::flush();
}

void mData::storeStageRecord(unsigned int level, bool key) {
    if (level < 1 || level > static_cast<unsigned int>(kLevelCount)) return;
    const _StageSaveData& record = m_stageSaveData[level - 1];
    // Four ints of up to 11 characters, one digit, four commas and the terminator need at most 50
    // bytes.
    char text[80];
    std::snprintf(text, sizeof text, "%d,%d,%d,%d,%d", record.star, key ? 1 : 0, record.storyScore,
                  record.challengeScore, record.challengeBoxNum);
    mSave::setStringForKey(stageKey(level), text);
}

void mData::saveStageData(unsigned int level, bool key) {
    if (level < 1 || level > static_cast<unsigned int>(kLevelCount)) return;
    const _StageSaveData& record = m_stageSaveData[level - 1];
    // Handing the record its own values leaves each best as it was, so the key flag is the one
    // thing that can differ in what is written.
    saveStageData(level, static_cast<unsigned int>(record.star), key,
                  static_cast<unsigned int>(record.storyScore),
                  static_cast<unsigned int>(record.challengeScore),
                  static_cast<unsigned int>(record.challengeBoxNum));
}

_StageSaveData mData::getStageData(int level) {
    // Returned as a copy; changing it does not change the stored record.
    return isStoryLevel(level) ? m_stageSaveData[level - 1] : _StageSaveData{};
}

bool mData::isKeyCollected(int level) {
    if (!isStoryLevel(level)) return false;
    const int i = level - 1;
    // Level 30 has i = 29, which is bit 5 of word 2. The range check above also keeps the index
    // and the shift from going negative.
    return (keyData[i / kLevelsPerKeyWord] >> (i % kLevelsPerKeyWord)) & 1;
}

// Marks the key in memory only; it reaches the save when the level's record is next written with a
// true flag.
void mData::setKeyCollected(int level) {
    if (!isStoryLevel(level)) return;
    const int i = level - 1;
    keyData[i / kLevelsPerKeyWord] |= 1 << (i % kLevelsPerKeyWord);
}

const std::string& mData::getText(const std::string& key) {
    // The lookup may insert, so the table cannot be const here. Map entries stay in place as
    // others are added, so the returned reference holds until its entry is removed or the table is
    // cleared.
    return m_vecLanguagesFont[key];
}

// Repeats the initial values of the definitions at the top, so a new static or a changed default
// must be entered in both places. The save is not touched, and clearing the text table ends the
// references that getText gave out.
void mData::restoreInitialValues() {
    m_WIDTH = 640;
    m_HEIGHT = 960;
    m_CurMode = 0;
    m_CurSceneID = 2;
    m_Jewel = 0;
    m_Key = 0;
    m_zPropNum.fill(0);
    m_zPresentProp.fill(0);
    m_stageSaveData.fill(_StageSaveData{});
    keyData.fill(0);
    m_CurLevel = 0;
    m_CurSelLevel = 1;
    m_lastSelct = 1;
    m_lastPlayedLevel = 0;
    m_ReasonInBuyJewel = 0;
    m_giftFlag = 0;
    m_isShowOffLevel0 = false;
    m_isShowFingerInLevel1 = false;
    m_iPageOverShowTimes = 0;
    m_isBuyXinShou = false;
    is_httpMag = false;
    m_vecLoadingTip.clear();
    m_vecLanguagesFont.clear();
    m_Tili = 0;
    m_MaxTili = kDefaultMaxTili;
    m_lastCount = kDefaultRecoverTime;
    m_RecoverTime = kDefaultRecoverTime;
    m_lastChangeTime = 0;
    m_TimeInterval = 0;
    m_lastNetTime = 0;
    m_isOverTime = false;
    m_isHaveInfinity = false;
    m_isQuickRecover = false;
}
