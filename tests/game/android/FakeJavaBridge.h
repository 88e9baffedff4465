#pragma once
// A Java side for tests: each method can be made missing, answers are set by the test and
// every call is written down ("registerWeiXin wx1", "event event_01", ...).
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "android/JavaBridge.h"

class FakeJavaBridge : public JavaBridge {
public:
    std::set<std::string> missing;  // Java method names the shell lacks
    bool dataLink = true;
    std::int64_t bootMillis = 0;
    std::vector<std::string> calls;

    bool getIsDataLink(bool& linked) override {
        if (!call("getIsDataLink", "")) return false;
        linked = dataLink;
        return true;
    }
    bool registerWeiXin(const std::string& appId) override { return call("registerWeiXin", appId); }
    bool sendMsgToTimeLine(const std::string& path) override {
        return call("sendMsgToTimeLine", path);
    }
    bool hasMainActivity() override { return call("getInstance", ""); }
    bool levelStart(int level) override { return call("levelStart", std::to_string(level)); }
    bool levelFailed(int level) override { return call("levelFailed", std::to_string(level)); }
    bool levelFinish(int level) override { return call("levelFinish", std::to_string(level)); }
    bool event(const std::string& id) override { return call("event", id); }
    bool elapsedRealtime(std::int64_t& millis) override {
        if (!call("elapsedRealtime", "")) return false;
        millis = bootMillis;
        return true;
    }

private:
    bool call(const std::string& method, const std::string& argument) {
        if (missing.count(method)) return false;
        calls.push_back(argument.empty() ? method : method + " " + argument);
        return true;
    }
};
