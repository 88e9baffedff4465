#pragma once
// Names of the save keys that the player data keeps (un-encoded; mSave encodes them).

namespace SaveKeys {
inline constexpr const char* kLastTiliChangeTime = "LastTiliChangeTime";
inline constexpr const char* kLastTiliCount = "LastTiliCount";
inline constexpr const char* kRecoverTime = "RecoverTime";
inline constexpr const char* kOpenBoxTimes = "OpenBoxTimes";
inline constexpr const char* kIsShowOffLevel0 = "IsShowOffLevel0";
// One key for two values: the first-level finger flag (as bool) and the count of pack
// offers shown (as int). Whichever was written last is what both load.
inline constexpr const char* kIsShowFingerInLever1 = "IsShowFingerInLever1";
inline constexpr const char* kLastNetTime = "LastNetTime";
inline constexpr const char* kJewel = "Jewel";
inline constexpr const char* kTiLi = "TiLi";
inline constexpr const char* kKey = "Key";
inline constexpr const char* kCurMaxLevel = "CurMaxLevel";
inline constexpr const char* kLastSelectLevel = "LastSelectLevel";
inline constexpr const char* kIsMusicOn = "IsMusicOn";
inline constexpr const char* kIsEffectOn = "IsEffectOn";
inline constexpr const char* kIsTipOn = "IsTipOn";
inline constexpr const char* kPropFormat = "Prop_%d";
inline constexpr const char* kStageDataFormat = "StageData_%d";
inline constexpr const char* kMaxTiliLimit = "MaxTiliLimit";
inline constexpr const char* kIsHaveInfinity = "IsHaveInfinity";
inline constexpr const char* kGiftFlag = "giftFlag";
inline constexpr const char* kIsShowOffToday = "IsShowOffToday";
inline constexpr const char* kIsBuyXinShouLiBao = "IsBuyXinShouLiBao";
inline constexpr const char* kIsBuyQuickRecover = "IsBuyQuickRecover";
inline constexpr const char* kSaveFlag = "saveFlag";
}  // namespace SaveKeys
