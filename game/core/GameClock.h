#pragma once
// The device's wall clock as the game reads it ("local seconds"): the current time taken to
// the local calendar and back with daylight saving cleared, in signed 32-bit seconds. The
// game's "now" adds mData::m_TimeInterval to it. Tests put a fake clock in its place.
#include <functional>

class GameClock {
public:
    GameClock() = delete;

    static int localSeconds();
    // Replaces the clock; an empty function brings back the device's clock.
    static void setSource(std::function<int()> source);
    // The device's clock itself, whatever source is set.
    static int deviceLocalSeconds();
};
