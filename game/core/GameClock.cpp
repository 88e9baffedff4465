/*
 * Answers with the clock that was set, or with the device's own when none is set.
 */
#include "core/GameClock.h"

#include <ctime>

namespace {

std::function<int()>& source() {
    static std::function<int()> fn;
    return fn;
}

}  // namespace

int GameClock::deviceLocalSeconds() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Only the flag changes, not the hour: 14:00 summer time is converted as 14:00 standard time,
    // which is a later moment.
    local.tm_isdst = 0;
    return static_cast<int>(std::mktime(&local));
}

int GameClock::localSeconds() {
    return source() ? source()() : deviceLocalSeconds();
}

void GameClock::setSource(std::function<int()> fn) {
    source() = std::move(fn);
}
