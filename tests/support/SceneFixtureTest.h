#pragma once
// Scaffolding for engine tests that run nodes in a live scene: the test fixtures folder is
// added to the resource roots, log lines are caught in `logged` instead of printed, and a
// fresh scene runs. TearDown puts the shared Director, FileUtils and log state back.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Surface.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "support/LogCapture.h"

namespace testsupport {

// Registers an opaque white w x h picture in the sprite frame cache under name.
inline void addWhiteFrame(const std::string& name, int w, int h) {
    engine::SurfacePtr s = engine::createRGBASurface(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) engine::setSurfacePixel(s.get(), x, y, {255, 255, 255, 255});
    auto tex = engine::Texture::createWithSurface(std::move(s));
    engine::SpriteFrameCache::getInstance().addSpriteFrame(
        engine::SpriteFrame::createWithTexture(tex, engine::Rect(0, 0, float(w), float(h))), name);
}

class SceneFixtureTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override {
        engine::Director::reset();
        savedRoots = engine::FileUtils::getInstance().getResourceRoots();
        auto roots = savedRoots;
        roots.push_back(PAVIX_TEST_FIXTURES);
        engine::FileUtils::getInstance().setResourceRoots(roots);
        m_logCapture.emplace(logged);
        scene = engine::Scene::create();
        engine::Director::getInstance().runWithScene(scene);
    }
    void TearDown() override {
        scene.reset();
        engine::Director::reset();
        m_logCapture.reset();
        engine::FileUtils::getInstance().setResourceRoots(savedRoots);
    }
    // Runs n frames of 1/60 s.
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::getInstance().step(kFrame);
    }

    std::vector<std::string> savedRoots;
    std::string logged;
    engine::RefPtr<engine::Scene> scene;

private:
    std::optional<testsupport::LogCapture> m_logCapture;
};

}  // namespace testsupport
