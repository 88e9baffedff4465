/*
 * Carries each bridge call into Java in the same steps: env() gets the calling thread's JNI
 * environment, find() looks up the class and static method, the call is made, and then any
 * exception is cleared and the local references are released. The string and integer calls share
 * one helper each. True means that the method was found, not that it ran without an exception.
 */
#include "JniJavaBridge.h"

#include "engine/base/Log.h"

namespace {

// FindClass wants slashes between the package parts, not dots.
constexpr const char* kMainActivity = "com/morvala/pavix/pavix";
constexpr const char* kAnalytics = "com/morvala/pavix/umengTongJi";
constexpr const char* kSystemClock = "android/os/SystemClock";

// A Java exception thrown by a call must not stay pending into the next one.
void clearException(JNIEnv* env) {
    if (env->ExceptionCheck()) env->ExceptionClear();
}

}  // namespace

// A JNIEnv is valid only on its own thread, so it is asked for on each call and not stored. A
// thread the virtual machine does not know yet is attached first; any other failure gives null.
JNIEnv* JniJavaBridge::env() {
    if (!m_vm) return nullptr;
    void* found = nullptr;
    const jint status = m_vm->GetEnv(&found, JNI_VERSION_1_4);
    if (status == JNI_OK) return static_cast<JNIEnv*>(found);
    if (status != JNI_EDETACHED) return nullptr;
    JNIEnv* attached = nullptr;
    if (m_vm->AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr) != JNI_OK) {
        engine::log("JniJavaBridge: cannot attach the thread to the Java VM");
        return nullptr;
    }
    return attached;
}

// On success the caller owns the local reference in out.cls and must delete it. On failure out is
// left untouched and nothing remains to release.
bool JniJavaBridge::find(const char* className, const char* method, const char* signature,
                         StaticMethod& out) {
    JNIEnv* e = env();
    if (!e) return false;
    jclass cls = e->FindClass(className);
    if (!cls) {
        // A failed lookup leaves a Java exception pending, and most JNI calls are not allowed
        // until it is cleared.
        clearException(e);
        engine::log("JniJavaBridge: no class %s", className);
        return false;
    }
    jmethodID id = e->GetStaticMethodID(cls, method, signature);
    if (!id) {
        clearException(e);
        e->DeleteLocalRef(cls);
        engine::log("JniJavaBridge: no static method %s.%s%s", className, method, signature);
        return false;
    }
    out = StaticMethod{e, cls, id};
    return true;
}

// Returns false only when the lookup fails; an exception in the Java method, or a string that
// could not be created, still gives true.
bool JniJavaBridge::callWithString(const char* className, const char* method,
                                   const std::string& text) {
    StaticMethod m;
    if (!find(className, method, "(Ljava/lang/String;)V", m)) return false;
    // Null means that the Java string could not be created, with an exception pending; the call is
    // then skipped.
    jstring arg = m.env->NewStringUTF(text.c_str());
    if (arg) {
        m.env->CallStaticVoidMethod(m.cls, m.id, arg);
        clearException(m.env);
        m.env->DeleteLocalRef(arg);
    } else {
        clearException(m.env);
    }
    // Local references are otherwise freed only when native code returns to Java, so a
    // long-running native thread would pile them up.
    m.env->DeleteLocalRef(m.cls);
    return true;
}

bool JniJavaBridge::callWithInt(const char* className, const char* method, int value) {
    StaticMethod m;
    if (!find(className, method, "(I)V", m)) return false;
    m.env->CallStaticVoidMethod(m.cls, m.id, static_cast<jint>(value));
    clearException(m.env);
    m.env->DeleteLocalRef(m.cls);
    return true;
}

bool JniJavaBridge::getIsDataLink(bool& linked) {
    StaticMethod m;
    if (!find(kMainActivity, "getIsDataLink", "()Z", m)) return false;
    // JNI booleans are bytes, so the result is compared with JNI_TRUE to get a C++ bool.
    linked = m.env->CallStaticBooleanMethod(m.cls, m.id) == JNI_TRUE;
    clearException(m.env);
    m.env->DeleteLocalRef(m.cls);
    return true;
}

bool JniJavaBridge::registerWeiXin(const std::string& appId) {
    return callWithString(kMainActivity, "registerWeiXin", appId);
}

bool JniJavaBridge::sendMsgToTimeLine(const std::string& imagePath) {
    return callWithString(kMainActivity, "sendMsgToTimeLine", imagePath);
}

// Only looks getInstance up and never calls it, so true says that the class and method exist, not
// that an activity is alive.
bool JniJavaBridge::hasMainActivity() {
    StaticMethod m;
    if (!find(kMainActivity, "getInstance", "()Lcom/morvala/pavix/pavix;", m)) return false;
    m.env->DeleteLocalRef(m.cls);
    return true;
}

bool JniJavaBridge::levelStart(int level) {
    return callWithInt(kAnalytics, "levelStart", level);
}

bool JniJavaBridge::levelFailed(int level) {
    return callWithInt(kAnalytics, "levelFailed", level);
}

bool JniJavaBridge::levelFinish(int level) {
    return callWithInt(kAnalytics, "levelFinish", level);
}

bool JniJavaBridge::event(const std::string& eventId) {
    return callWithString(kAnalytics, "event", eventId);
}

bool JniJavaBridge::elapsedRealtime(std::int64_t& millis) {
    StaticMethod m;
    // The J in the signature is Java's 64-bit long, which is why the call below is the Long
    // variant.
    if (!find(kSystemClock, "elapsedRealtime", "()J", m)) return false;
    millis = static_cast<std::int64_t>(m.env->CallStaticLongMethod(m.cls, m.id));
    clearException(m.env);
    m.env->DeleteLocalRef(m.cls);
    return true;
}
