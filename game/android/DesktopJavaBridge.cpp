/*
 * Answers the bridge's calls without any Java: the network state is read from the interface list,
 * shares become log lines and analytics calls become lines of a text file. The return value says
 * whether the method exists, not how it went, so a real answer travels through the reference
 * parameter.
 */
#include "android/DesktopJavaBridge.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <cstdio>
#include <ctime>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

// Walks the interface addresses and stops at the first IPv4 or IPv6 one whose interface is up,
// running and not loopback.
bool DesktopJavaBridge::machineHasNetwork() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        engine::log("DesktopJavaBridge: getifaddrs failed, counting the network as down");
        return false;
    }
    bool up = false;
    for (const ifaddrs* it = list; it && !up; it = it->ifa_next) {
        // An interface may be listed without an address, and reading its family would then go
        // through a null pointer.
        if (!it->ifa_addr) continue;
        const int family = it->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        const unsigned flags = it->ifa_flags;
        up = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    // The list is allocated by getifaddrs and has to be released here, after the last use of its
    // entries.
    freeifaddrs(list);
    return up;
}

bool DesktopJavaBridge::getIsDataLink(bool& linked) {
    linked = machineHasNetwork();
    return true;
}

bool DesktopJavaBridge::registerWeiXin(const std::string& appId) {
    engine::log("WeChat (desktop): would register application id %s", appId.c_str());
    return true;
}

bool DesktopJavaBridge::sendMsgToTimeLine(const std::string& imagePath) {
    engine::log("WeChat (desktop): would send %s to the timeline", imagePath.c_str());
    return true;
}

// The file is opened and closed for each line, so a line is handed to the system before the call
// returns. A file that cannot be opened costs the line and a log message only.
void DesktopJavaBridge::appendAnalytics(const std::string& line) {
    const std::string path = engine::FileUtils::getInstance().getWritablePath() + kAnalyticsFile;
    std::FILE* file = std::fopen(path.c_str(), "a");
    if (!file) {
        engine::log("DesktopJavaBridge: cannot append to %s", path.c_str());
        return;
    }
    std::fprintf(file, "%s\n", line.c_str());
    std::fclose(file);
}

bool DesktopJavaBridge::levelStart(int level) {
    appendAnalytics("levelStart " + std::to_string(level));
    return true;
}

bool DesktopJavaBridge::levelFailed(int level) {
    appendAnalytics("levelFailed " + std::to_string(level));
    return true;
}

bool DesktopJavaBridge::levelFinish(int level) {
    appendAnalytics("levelFinish " + std::to_string(level));
    return true;
}

bool DesktopJavaBridge::event(const std::string& eventId) {
    appendAnalytics("event " + eventId);
    return true;
}

bool DesktopJavaBridge::elapsedRealtime(std::int64_t& millis) {
    timespec now{};
    if (clock_gettime(CLOCK_BOOTTIME, &now) != 0) return false;
    // Seconds are widened to 64 bits before the multiplication. 12 s and 345678901 ns give 12345
    // ms, the rest being cut off.
    millis = static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
    return true;
}
