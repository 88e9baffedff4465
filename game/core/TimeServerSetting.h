#pragma once
// Which web server the network time asks. Our default lives here and nowhere else; a
// player or a test points the game elsewhere with the environment variable
// PAVIX_TIME_SERVER or the settings-store key "pavix.timeServer" (the variable wins).
#include <string>

namespace TimeServerSetting {

inline constexpr const char* kDefaultUrl = "http://www.baidu.com/";
inline constexpr const char* kEnvironmentVariable = "PAVIX_TIME_SERVER";
// Never produced by the save store's key encoding, which has no '.'.
inline constexpr const char* kSettingsKey = "pavix.timeServer";

// The URL to use now: the variable, else the stored setting, else the default.
std::string resolve();

}  // namespace TimeServerSetting
