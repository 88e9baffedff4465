#pragma once
// WeChat sharing, seen from the game. The story-mode win screen renders the share card,
// registers, shares and sets m_isSending; the entry activity reports success through its
// native callback, which may run on a Java thread, hence the atomic flag.
#include <atomic>
#include <optional>
#include <string>

class SocialUtils {
public:
    SocialUtils() = delete;

    static std::atomic<bool> m_isSuccess;
    static bool m_isSending;  // main thread only
    static std::string WeiXinAppID;
    static std::string packageName;

    // Clears m_isSuccess, then asks the Java side to register the application id.
    static void registerWeixin(const std::string& appId);
    // Sends the image at this full path to the WeChat timeline.
    static void shareToWeixin(const std::string& imagePath);

    // Where the share card is written: the writable directory and "myShare.png".
    static std::string shareImagePath();

    // The entry activity's two native calls (callBackWhenSuccess, getImgPath); they touch
    // nothing but the flag and a string, so any thread may make them.
    static void onShareSuccess();
    // The share card's path, or nothing when the main activity cannot be reached.
    static std::optional<std::string> imagePathForJava();
};
