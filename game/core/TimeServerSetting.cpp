/*
 * Picks the time server's URL afresh on each call; an environment variable that is set but empty
 * counts as unset.
 */
#include "core/TimeServerSetting.h"

#include <cstdlib>

#include "engine/platform/SettingsStore.h"

std::string TimeServerSetting::resolve() {
    if (const char* fromEnv = std::getenv(kEnvironmentVariable); fromEnv && *fromEnv)
        return fromEnv;
    std::string stored = engine::SettingsStore::getInstance().getStringForKey(kSettingsKey);
    return stored.empty() ? std::string(kDefaultUrl) : stored;
}
