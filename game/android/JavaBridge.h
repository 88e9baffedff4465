#pragma once
// The one door from the game into the Java side of the application: the network check,
// WeChat, the analytics service and the platform's monotonic clock. Each call says whether
// the Java method was there; a missing method is never an error, the callers decide what
// it means. On a phone the JNI library puts its bridge in place when it is loaded; the
// desktop build answers with stand-ins (DesktopJavaBridge), and tests put fakes here.
#include <cstdint>
#include <memory>
#include <string>

class JavaBridge {
public:
    virtual ~JavaBridge() = default;

    // com.morvala.pavix.pavix
    virtual bool getIsDataLink(bool& linked) = 0;                      // "getIsDataLink" "()Z"
    virtual bool registerWeiXin(const std::string& appId) = 0;         // "registerWeiXin"
    virtual bool sendMsgToTimeLine(const std::string& imagePath) = 0;  // "sendMsgToTimeLine"
    // "getInstance" "()Lcom/morvala/pavix/pavix;" can be found (the activity is reachable).
    virtual bool hasMainActivity() = 0;

    // com.morvala.pavix.umengTongJi
    virtual bool levelStart(int level) = 0;
    virtual bool levelFailed(int level) = 0;
    virtual bool levelFinish(int level) = 0;
    virtual bool event(const std::string& eventId) = 0;

    // android.os.SystemClock "elapsedRealtime" "()J": milliseconds since boot.
    virtual bool elapsedRealtime(std::int64_t& millis) = 0;
};

// The bridge in place: the desktop stand-in until another is set.
JavaBridge& javaBridge();
// Puts a bridge in place; null brings back the desktop stand-in.
void setJavaBridge(std::unique_ptr<JavaBridge> bridge);
