#pragma once
// Analytics: level starts, failures and wins of the story mode and named events
// ("event_" and a number). A missing analytics service skips the call silently.
#include <string>

class uMengTongJi {
public:
    uMengTongJi() {}
    ~uMengTongJi() {}

    static void levelStart(int level);
    static void levelFailed(int level);
    static void levelFinish(int level);
    static void eventTongJi(const std::string& eventId);
};
