#pragma once
// The application object: the launch handler sets up the design resolution, loads the
// save and the text table and shows the logo; the background and foreground handlers stop
// and restart the game and keep its time base honest across the pause. The time spent in
// the background is measured on the monotonic clock (through the Java bridge) and on the
// wall clock (GameClock); their difference goes into mData::m_TimeInterval, so moving the
// device clock while away gains nothing. Tests set both clocks.
#include "engine/platform/Application.h"

class AppDelegate : public engine::Application {
public:
    static constexpr int kDesignWidth = 640;
    // Beyond this the two clocks disagree by more than a pause can explain.
    static constexpr long kCheatThresholdSeconds = 300;

    AppDelegate() = default;
    ~AppDelegate() override = default;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // The design height for a frame: the long side scaled to a 640-unit short side, in
    // single precision and cut toward zero (1280 x 720 either way gives 1137).
    static int designHeightForFrame(float width, float height);
    // Connects the player data's hooks to the audio switches, the network check and
    // analytics.
    static void attachCoreServices();

    int getMonotonicSecondsAtBackground() const { return m_monotonicAtBackground; }
    int getLocalSecondsAtBackground() const { return m_localAtBackground; }

private:
    // The platform's monotonic clock in whole seconds; false when it cannot be read.
    static bool readMonotonicSeconds(int& seconds);

    int m_monotonicAtBackground = 0;
    int m_localAtBackground = 0;
    // The last background read the monotonic clock; without it a correction would use a
    // reading from an older pause.
    bool m_monotonicFresh = false;
};
