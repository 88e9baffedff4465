#pragma once
// Navigation tests run in a fresh director with the 640 x 960 design space, the registry at
// its start values and the log captured. Frames advance with step(); texture completions
// arrive from the cache's worker, so waits step the game until a condition holds.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/mData.h"
#include "core/mMath.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "navigation/ScenePlaceholder.h"
#include "navigation/SceneRoutes.h"
#include "support/LogCapture.h"
#include "support/TextCount.h"

namespace navtest {

class NavigationTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::reset();
        mData::restoreInitialValues();
        mMath::seed(mMath::kDefaultSeed);
        auto& d = engine::Director::getInstance();
        d.setFrameSize(engine::Size(640, 960));
        d.setDesignResolutionSize(640, 960, engine::ResolutionPolicy::ShowAll);
        roots = engine::FileUtils::getInstance().getResourceRoots();
        m_logCapture.emplace(logText);
        // The loading scene hands over to plain screens here, not to the real levels.
        SceneRoutes::setBuilder(ScenePlaceholder::scene);
    }
    void TearDown() override {
        engine::Director::getInstance().getScheduler().resumeTarget(&cache());
        drainTextureRequests();
        engine::FileUtils::getInstance().setResourceRoots(roots);
        engine::Director::reset();
        m_logCapture.reset();
        mData::restoreInitialValues();
        SceneRoutes::setBuilder(nullptr);
    }

    static engine::TextureCache& cache() { return engine::TextureCache::getInstance(); }
    static engine::Director& director() { return engine::Director::getInstance(); }

    static void step(float dt = 1.0f / 60, int frames = 1) {
        for (int i = 0; i < frames; ++i) director().step(dt);
    }
    // Runs `seconds` of game time at 60 frames per second.
    static void run(float seconds) { step(1.0f / 60, static_cast<int>(seconds * 60 + 0.5f)); }

    // Steps 1/60 s frames until the condition holds or `maxFrames` have passed; while the
    // texture worker is busy it is given a moment between frames. True when it held.
    static bool stepUntil(const std::function<bool()>& done, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            if (cache().getPendingAsyncCount() > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            director().step(1.0f / 60);
        }
        return done();
    }

    // Lets every texture request still on its way complete, so none reaches the next test.
    static void drainTextureRequests() {
        stepUntil([] { return cache().getPendingAsyncCount() == 0; }, 5000);
    }

    // Makes the scene the running one (it runs from the next step on).
    static void show(engine::Scene* scene) {
        if (director().getRunningScene())
            director().replaceScene(scene);
        else
            director().runWithScene(scene);
        step(0);
    }

    int countLogged(const std::string& text) const { return testsupport::countOf(logText, text); }
    bool logged(const std::string& text) const { return logText.find(text) != std::string::npos; }

    std::vector<std::string> roots;
    std::string logText;

private:
    std::optional<testsupport::LogCapture> m_logCapture;
};

}  // namespace navtest
