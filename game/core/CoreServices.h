#pragma once
// What the player data needs from subsystems built on top of it, reached through hooks that
// the start-up code fills in (and tests replace). An empty hook means "not there": the
// network counts as connected, events and switches are only logged, nothing is notified.
#include <functional>
#include <string>

struct CoreServices {
    // The device's network check (true when the check itself is unavailable).
    std::function<bool()> isLinkNet;
    // One analytics event by its id, e.g. "event_01".
    std::function<void(const std::string& id)> sendEvent;
    // A story level was just opened; the world map plays its unlock animation once.
    std::function<void()> onNextLevelOpened;
    // The loaded option switches, for the options screen and the audio switches.
    std::function<void(bool musicOn, bool effectOn, bool tipOn)> applyOptionSwitches;

    bool linkNet() const;
    void event(const std::string& id) const;
};

CoreServices& coreServices();
// Empties every hook (tests start from here).
void resetCoreServices();
