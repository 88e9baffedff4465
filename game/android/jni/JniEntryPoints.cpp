// The native methods the Android side calls: the library load, the renderer start on each
// new rendering surface, and the WeChat entry activity's two callbacks.
#include <jni.h>

#include <memory>
#include <optional>
#include <string>

#include "JniJavaBridge.h"
#include "android/RendererHost.h"
#include "android/SocialUtils.h"

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    setJavaBridge(std::make_unique<JniJavaBridge>(vm));
    return 0x10004;  // JNI 1.4
}

JNIEXPORT void JNICALL Java_com_morvala_pavix_PavixRenderer_nativeInit(JNIEnv* /*env*/,
                                                                       jobject /*renderer*/,
                                                                       jint width, jint height) {
    RendererHost::process().surfaceCreated(width, height);
}

JNIEXPORT void JNICALL Java_com_morvala_pavix_wxapi_WXEntryActivity_callBackWhenSuccess(
    JNIEnv* /*env*/, jobject /*activity*/) {
    SocialUtils::onShareSuccess();
}

JNIEXPORT jstring JNICALL
Java_com_morvala_pavix_wxapi_WXEntryActivity_getImgPath(JNIEnv* env, jobject /*activity*/) {
    const std::optional<std::string> path = SocialUtils::imagePathForJava();
    return path ? env->NewStringUTF(path->c_str()) : nullptr;
}

}  // extern "C"
