#pragma once
// Shared by the widget tests: a running scene, the fixture root, a few white sprite frames
// ("btn.png" 80x40, "btn_down.png", "star.png" 20x20, "bar.png" 100x10) and a log capture.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Surface.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/touch/TouchDispatcher.h"
#include "engine/ui/ActionManagerEx.h"

namespace uitest {

inline void addFrame(const std::string& name, int w, int h) {
    engine::SurfacePtr s = engine::createRGBASurface(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) engine::setSurfacePixel(s.get(), x, y, {255, 255, 255, 255});
    auto tex = engine::Texture::createWithSurface(std::move(s));
    engine::SpriteFrameCache::getInstance().addSpriteFrame(
        engine::SpriteFrame::createWithTexture(tex, engine::Rect(0, 0, float(w), float(h))), name);
}

class UITest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::reset();
        savedRoots = engine::FileUtils::getInstance().getResourceRoots();
        auto roots = savedRoots;
        roots.push_back(PAVIX_TEST_FIXTURES);
        engine::FileUtils::getInstance().setResourceRoots(roots);
        addFrame("btn.png", 80, 40);
        addFrame("btn_down.png", 80, 40);
        addFrame("star.png", 20, 20);
        addFrame("bar.png", 100, 10);
        engine::setLogCapture(&logged);
        engine::setLogToStderr(false);
        scene = engine::Scene::create();
        engine::Director::getInstance().runWithScene(scene);
    }
    void TearDown() override {
        scene.reset();
        engine::Director::reset();
        engine::ui::ActionManagerEx::getInstance().releaseActions();
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
        engine::setLogCapture(nullptr);
        engine::setLogToStderr(true);
        engine::FileUtils::getInstance().setResourceRoots(savedRoots);
    }
    engine::TouchDispatcher& touches() {
        return engine::Director::getInstance().getTouchDispatcher();
    }
    void tap(engine::Vec2 p, int id = 1) {
        touches().touchBegan(id, p);
        touches().touchEnded(id, p);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::getInstance().step(1.0f / 60);
    }

    std::vector<std::string> savedRoots;
    std::string logged;
    engine::RefPtr<engine::Scene> scene;
};

}  // namespace uitest
