#pragma once
// The Java side as a desktop has it: the network check asks the machine, WeChat is only
// logged (the share card itself is written by mShareNode), analytics events go to
// "analytics.log" in the writable directory and the monotonic clock is CLOCK_BOOTTIME.
// Every method is "there", as on a phone with the full shell.
#include "android/JavaBridge.h"

class DesktopJavaBridge : public JavaBridge {
public:
    static constexpr const char* kAnalyticsFile = "analytics.log";

    bool getIsDataLink(bool& linked) override;
    bool registerWeiXin(const std::string& appId) override;
    bool sendMsgToTimeLine(const std::string& imagePath) override;
    bool hasMainActivity() override { return true; }

    bool levelStart(int level) override;
    bool levelFailed(int level) override;
    bool levelFinish(int level) override;
    bool event(const std::string& eventId) override;

    bool elapsedRealtime(std::int64_t& millis) override;

    // True when a network interface other than loopback is up and has an address.
    static bool machineHasNetwork();

private:
    static void appendAnalytics(const std::string& line);
};
