/*
 * Passes share requests to the bridge in place and keeps the outcome in m_isSuccess.
 * registerWeixin clears that flag, so it belongs before shareToWeixin: called later, it could wipe
 * out a success already reported.
 */
#include "android/SocialUtils.h"

#include "android/JavaBridge.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

std::atomic<bool> SocialUtils::m_isSuccess{false};
bool SocialUtils::m_isSending = false;
std::string SocialUtils::WeiXinAppID = "wx5d2f0b3c7a9e4f61";
std::string SocialUtils::packageName = "com.morvala.pavix";

void SocialUtils::registerWeixin(const std::string& appId) {
    engine::log("%s", "In registerWeixinForAndroid C");
    // A success left over from an earlier share must not count for the next one.
    m_isSuccess = false;
    if (javaBridge().registerWeiXin(appId))
        engine::log("%s", "I find the registerWeiXin function");
    else
        engine::log("%s", "I do not find the registerWeiXin function");
}

// Whether the bridge had the method changes only the log line; the caller gets no result back.
void SocialUtils::shareToWeixin(const std::string& imagePath) {
    engine::log("%s", "In the function sendMsgToTimeLine");
    if (javaBridge().sendMsgToTimeLine(imagePath))
        engine::log("%s", "I find the sendMsgToTimeLine function");
    else
        engine::log("%s", "I do not find the sendMsgToTimeLine function");
}

std::string SocialUtils::shareImagePath() {
    return engine::FileUtils::getInstance().getWritablePath() + "myShare.png";
}

// The flag stays set until registerWeixin or other code clears it.
void SocialUtils::onShareSuccess() {
    m_isSuccess = true;
}

std::optional<std::string> SocialUtils::imagePathForJava() {
    if (!javaBridge().hasMainActivity()) return std::nullopt;
    return shareImagePath();
}
