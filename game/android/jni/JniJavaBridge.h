#pragma once
// The Java side reached through the Java Native Interface: each call finds the class and
// its static method by name and signature, and counts a missing one as "not there"
// (clearing the Java exception the lookup raised). Calls may come from any thread; the
// thread is attached to the virtual machine when it is not yet.
#include <jni.h>

#include "android/JavaBridge.h"

class JniJavaBridge : public JavaBridge {
public:
    explicit JniJavaBridge(JavaVM* vm) : m_vm(vm) {}

    bool getIsDataLink(bool& linked) override;
    bool registerWeiXin(const std::string& appId) override;
    bool sendMsgToTimeLine(const std::string& imagePath) override;
    bool hasMainActivity() override;

    bool levelStart(int level) override;
    bool levelFailed(int level) override;
    bool levelFinish(int level) override;
    bool event(const std::string& eventId) override;

    bool elapsedRealtime(std::int64_t& millis) override;

private:
    struct StaticMethod {
        JNIEnv* env = nullptr;
        jclass cls = nullptr;
        jmethodID id = nullptr;
    };
    // The class (as "com/morvala/pavix/pavix") and its static method; false when missing.
    bool find(const char* className, const char* method, const char* signature, StaticMethod& out);
    bool callWithString(const char* className, const char* method, const std::string& text);
    bool callWithInt(const char* className, const char* method, int value);
    JNIEnv* env();

    JavaVM* m_vm;
};
