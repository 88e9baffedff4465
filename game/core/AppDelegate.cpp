/*
 * Starts the game and carries its clock correction across pauses. Launch attaches the service
 * hooks first, then fixes the design size, loads the tables and runs the logo scene. Going to the
 * background stores one reading of each clock; coming back takes a second pair and adds the
 * difference between the two spans to the correction. The two handlers therefore work as a pair,
 * and the fields they share hold the latest pause only.
 */
#include "core/AppDelegate.h"

#include <cstdint>
#include <cstdlib>

#include "android/JavaBridge.h"
#include "android/SocialUtils.h"
#include "android/mNet.h"
#include "android/uMengTongJi.h"
#include "core/CoreServices.h"
#include "core/GameClock.h"
#include "core/HttpManager.h"
#include "core/TimeServerSetting.h"
#include "core/mData.h"
#include "core/mMusic.h"
#include "core/mTools.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "navigation/SceneLogo.h"

namespace {

constexpr int kFallbackDesignHeight = 960;

}  // namespace

int AppDelegate::designHeightForFrame(float width, float height) {
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes,
    // before either is used as a divisor.
    if (!(width > 0) || !(height > 0)) {
        engine::log("AppDelegate: frame %gx%g has no size, design height %d", width, height,
                    kFallbackDesignHeight);
        return kFallbackDesignHeight;
    }
    const float design = static_cast<float>(kDesignWidth);
    // Whichever side is longer is scaled, so both orientations give the same height; a square
    // frame takes the second form and gives 640.
    const float longSide = height > width ? height * design / width : width * design / height;
    return static_cast<int>(longSide);
}

// The lambdas capture nothing, so they do not depend on this object's lifetime. The tip switch is
// ignored here, and onNextLevelOpened is not filled in.
void AppDelegate::attachCoreServices() {
    CoreServices& services = coreServices();
    services.isLinkNet = [] { return mNet::isLinkNet(); };
    services.sendEvent = [](const std::string& id) { uMengTongJi::eventTongJi(id); };
    services.applyOptionSwitches = [](bool musicOn, bool effectOn, bool /*tipOn*/) {
        mMusic::setBgOn(musicOn);
        mMusic::setEffectOn(effectOn);
    };
}

bool AppDelegate::readMonotonicSeconds(int& seconds) {
    std::int64_t millis = 0;
    if (!javaBridge().elapsedRealtime(millis)) return false;
    // Whole seconds, cut down: 5999 ms reads as 5, so a measured span can be off by just under a
    // second.
    seconds = static_cast<int>(millis / 1000);
    return true;
}

bool AppDelegate::applicationDidFinishLaunching() {
    attachCoreServices();
    HttpManager::URL_dateHost = TimeServerSetting::resolve();

    engine::FileUtils::getInstance().setSearchPaths({"music/effect", "music"});

    engine::Director& director = engine::Director::getInstance();
    mData::m_WIDTH = kDesignWidth;
    const engine::Size frame = director.getFrameSize();
    mData::m_HEIGHT = designHeightForFrame(frame.width, frame.height);
    director.setDesignResolutionSize(static_cast<float>(mData::m_WIDTH),
                                     static_cast<float>(mData::m_HEIGHT),
                                     engine::ResolutionPolicy::ShowAll);
    director.setAnimationInterval(1.0 / 60);

    mTools::loadAll();
    mTools::loadLanguagesFont("data/LanguagesFont");

    engine::RefPtr<SceneLogo> logo = SceneLogo::create();
    if (!logo) {
        engine::log("AppDelegate: cannot build the logo scene");
        return false;
    }
    director.runWithScene(logo.get());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director::getInstance().stopAnimation();
    if (mMusic::m_bgOn) engine::AudioEngine::getInstance().pauseBackgroundMusic();
    // A failed read keeps the earlier value in place.
    m_monotonicFresh = readMonotonicSeconds(m_monotonicAtBackground);
    m_localAtBackground = GameClock::localSeconds();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::log("%s", "AppDelegate::applicationWillEnterForeground");
    // Coming back from the share screen counts as a share that went through.
    if (SocialUtils::m_isSending && !SocialUtils::m_isSuccess) SocialUtils::m_isSuccess = true;

    engine::Director::getInstance().startAnimation();
    if (mMusic::m_bgOn) engine::AudioEngine::getInstance().resumeBackgroundMusic();

    int monotonicNow = 0;
    // Both ends are needed: a reading now and one taken at the start of this same pause.
    const bool haveMonotonic = readMonotonicSeconds(monotonicNow) && m_monotonicFresh;
    const int localNow = GameClock::localSeconds();
    if (haveMonotonic) {
        // In 64 bits, so no reading can overflow; the correction stays a 32-bit number.
        const std::int64_t dM = static_cast<std::int64_t>(monotonicNow) - m_monotonicAtBackground;
        const std::int64_t dW = static_cast<std::int64_t>(localNow) - m_localAtBackground;
        // Example: 600 s pass while the wall clock is moved on by 4200 s. dM - dW is -3600, so the
        // wall clock plus the correction advances by 600 only.
        mData::m_TimeInterval =
            static_cast<int>(static_cast<std::int32_t>(static_cast<std::uint32_t>(
                static_cast<std::int64_t>(mData::m_TimeInterval) + dM - dW)));
        // Only picks the log line; the correction above is applied whatever its size.
        const long difference = static_cast<long>(std::llabs(dM) - std::llabs(dW));
        if (std::labs(difference) > kCheatThresholdSeconds)
            engine::log("啊！时间相差了5分钟，可能他在作弊！");
        else
            engine::log("计算显示的时间差是%ld", difference);
    } else {
        // Nothing to measure the pause with: the correction stays as it was.
        engine::log("AppDelegate: no monotonic clock across the pause, time correction kept");
    }

    // Comes after the correction, so m_TimeInterval already holds its new value when the counts
    // are loaded.
    mData::loadCount();
}
