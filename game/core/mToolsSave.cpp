// The first-run save, the launch load and the text tables read at start-up.
#include <cstdio>

#include "core/CoreServices.h"
#include "core/HCSVFile.h"
#include "core/SaveKeys.h"
#include "core/mData.h"
#include "core/mSave.h"
#include "core/mTools.h"
#include "engine/base/Log.h"

namespace {

std::string propKey(int index) {
    char key[16];
    std::snprintf(key, sizeof key, SaveKeys::kPropFormat, index);
    return key;
}

// A level number from the save that must name a map position: 0 (nothing won yet) to 192.
int loadLevelNumber(const char* key) {
    const int level = mSave::getIntForKey(key);
    if (level < 0 || level > mData::kLevelCount) {
        engine::log("mTools::loadAll: %s = %d is no level, using 0", key, level);
        return 0;
    }
    return level;
}

}  // namespace

bool mTools::checkSave() {
    return mSave::getBoolForKey(SaveKeys::kSaveFlag);
}

void mTools::newSave() {
    const int now = mData::nowSeconds();
    mData::m_lastChangeTime = now;
    engine::log("Load = %d", now);

    mSave::setIntForKey(SaveKeys::kLastTiliChangeTime, mData::m_lastChangeTime);
    mSave::setIntForKey(SaveKeys::kLastTiliCount, mData::m_RecoverTime);
    mSave::setIntForKey(SaveKeys::kRecoverTime, mData::m_RecoverTime);
    mSave::setIntForKey(SaveKeys::kOpenBoxTimes, 0);
    mSave::setBoolForKey(SaveKeys::kIsShowOffLevel0, mData::m_isShowOffLevel0);
    mSave::setBoolForKey(SaveKeys::kIsShowFingerInLever1, mData::m_isShowFingerInLevel1);
    mSave::setIntForKey(SaveKeys::kIsShowFingerInLever1, mData::m_iPageOverShowTimes);
    mSave::setIntForKey(SaveKeys::kLastNetTime, mData::m_lastNetTime);
    mSave::setIntForKey(SaveKeys::kJewel, mData::m_Jewel);
    mSave::setIntForKey(SaveKeys::kTiLi, mData::m_Tili);
    mSave::setIntForKey(SaveKeys::kKey, mData::m_Key);
    mSave::setIntForKey(SaveKeys::kCurMaxLevel, mData::m_CurLevel);
    mSave::setIntForKey(SaveKeys::kLastSelectLevel, mData::m_lastSelct);
    // The option switches are all on until the player turns them off.
    mSave::setBoolForKey(SaveKeys::kIsMusicOn, true);
    mSave::setBoolForKey(SaveKeys::kIsEffectOn, true);
    mSave::setBoolForKey(SaveKeys::kIsTipOn, true);
    for (int i = 0; i < mData::kPropCount; ++i) mSave::setIntForKey(propKey(i), 0);
    // One commit at the end is enough: without "saveFlag" a cut-short first run is redone.
    for (int level = 1; level <= mData::kLevelCount; ++level)
        mData::storeStageRecord(static_cast<unsigned int>(level), false);
    mSave::setIntForKey(SaveKeys::kMaxTiliLimit, mData::m_MaxTili);
    mSave::setIntForKey(SaveKeys::kIsHaveInfinity, mData::m_isHaveInfinity ? 1 : 0);

    loadLoadingTips();

    mSave::setIntForKey(SaveKeys::kGiftFlag, mData::m_giftFlag);
    mSave::setBoolForKey(SaveKeys::kIsShowOffToday, false);
    mSave::setBoolForKey(SaveKeys::kIsBuyXinShouLiBao, false);
    mSave::setBoolForKey(SaveKeys::kIsBuyQuickRecover, false);
    // Written last: a first run cut short is simply run again at the next launch.
    mSave::setBoolForKey(SaveKeys::kSaveFlag, true);
    mSave::flush();
}

void mTools::loadAll() {
    if (!checkSave()) {
        newSave();
        return;
    }
    mData::m_lastNetTime = mSave::getIntForKey(SaveKeys::kLastNetTime);
    mData::m_isShowOffLevel0 = mSave::getBoolForKey(SaveKeys::kIsShowOffLevel0);
    mData::m_isShowFingerInLevel1 = mSave::getBoolForKey(SaveKeys::kIsShowFingerInLever1);
    mData::m_iPageOverShowTimes = mSave::getIntForKey(SaveKeys::kIsShowFingerInLever1);
    mData::m_RecoverTime = mSave::getIntForKey(SaveKeys::kRecoverTime);
    if (mData::m_RecoverTime < 1) {
        // Stamina divides by the period; a missing or damaged one is repaired and kept.
        engine::log("mTools::loadAll: RecoverTime %d repaired to %d", mData::m_RecoverTime,
                    mData::kDefaultRecoverTime);
        mData::m_RecoverTime = mData::kDefaultRecoverTime;
        mSave::setIntForKey(SaveKeys::kRecoverTime, mData::m_RecoverTime);
        mSave::flush();
    }
    mData::m_Jewel = mSave::getIntForKey(SaveKeys::kJewel);
    mData::m_Key = mSave::getIntForKey(SaveKeys::kKey);
    mData::m_CurLevel = loadLevelNumber(SaveKeys::kCurMaxLevel);
    mData::m_lastSelct = loadLevelNumber(SaveKeys::kLastSelectLevel);
    const bool musicOn = mSave::getBoolForKey(SaveKeys::kIsMusicOn);
    const bool effectOn = mSave::getBoolForKey(SaveKeys::kIsEffectOn);
    const bool tipOn = mSave::getBoolForKey(SaveKeys::kIsTipOn);
    if (coreServices().applyOptionSwitches)
        coreServices().applyOptionSwitches(musicOn, effectOn, tipOn);

    mData::m_isBuyXinShou = mSave::getBoolForKey(SaveKeys::kIsBuyXinShouLiBao);
    mData::m_isQuickRecover = mSave::getBoolForKey(SaveKeys::kIsBuyQuickRecover);
    for (int i = 0; i < mData::kPropCount; ++i)
        mData::m_zPropNum[i] = mSave::getIntForKey(propKey(i));
    for (int level = 1; level <= mData::kLevelCount; ++level)
        mData::loadStageData(static_cast<unsigned int>(level));

    mData::m_MaxTili = mSave::getIntForKey(SaveKeys::kMaxTiliLimit);
    if (mData::m_MaxTili < 1) {
        mData::m_MaxTili = 0;
        mData::addMaxTili(mData::kDefaultMaxTili);
    }
    // The saved stamina is always loaded, so a launch whose network time never arrives
    // still starts with it; only the offline credit waits for trusted time.
    mData::m_Tili = mSave::getIntForKey(SaveKeys::kTiLi);
    if (mData::m_Tili < 0) mData::m_Tili = 0;
    mData::m_isHaveInfinity = mSave::getIntForKey(SaveKeys::kIsHaveInfinity) != 0;
    if (mData::m_isHaveInfinity) mData::m_Tili = mData::kInfiniteTili;

    loadLoadingTips();

    mData::m_lastChangeTime = mSave::getIntForKey(SaveKeys::kLastTiliChangeTime);
    mData::m_lastCount = mSave::getIntForKey(SaveKeys::kLastTiliCount);
    mData::m_giftFlag = mSave::getIntForKey(SaveKeys::kGiftFlag);
}

void mTools::loadLoadingTips(const std::string& path) {
    HCSVFile table(",");
    if (!table.openFile(path)) return;
    for (int row = 0; row < table.getRows(); ++row) {
        if (table.getCols(row) == 0) continue;  // a blank line is no tip
        mData::m_vecLoadingTip.push_back(table.getData(row, 0));
    }
}

void mTools::loadLanguagesFont(const std::string& path) {
    HCSVFile table(",");
    if (!table.openFile(path)) return;
    for (int row = 0; row < table.getRows(); ++row) {
        if (table.getCols(row) == 0) continue;
        // emplace keeps the first row of a key.
        mData::m_vecLanguagesFont.emplace(table.getData(row, 0), table.getData(row, 1));
    }
}
