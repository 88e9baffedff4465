#pragma once
// Shared by the widget tests: a running scene, the fixture root, a few white sprite frames
// ("btn.png" 80x40, "btn_down.png", "star.png" 20x20, "bar.png" 100x10) and a log capture.
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/touch/TouchDispatcher.h"
#include "engine/ui/ActionManagerEx.h"
#include "support/SceneFixtureTest.h"

namespace uitest {

class UITest : public testsupport::SceneFixtureTest {
protected:
    void SetUp() override {
        SceneFixtureTest::SetUp();
        testsupport::addWhiteFrame("btn.png", 80, 40);
        testsupport::addWhiteFrame("btn_down.png", 80, 40);
        testsupport::addWhiteFrame("star.png", 20, 20);
        testsupport::addWhiteFrame("bar.png", 100, 10);
    }
    void TearDown() override {
        SceneFixtureTest::TearDown();
        engine::ui::ActionManagerEx::getInstance().releaseActions();
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
    }
    engine::TouchDispatcher& touches() {
        return engine::Director::getInstance().getTouchDispatcher();
    }
    void tap(engine::Vec2 p, int id = 1) {
        touches().touchBegan(id, p);
        touches().touchEnded(id, p);
    }
};

}  // namespace uitest
