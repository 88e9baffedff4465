#pragma once
// Toolkit tests run in a fresh director with the game's 640 x 960 design space and one
// running scene; frames advance with step(), touches are injected into the dispatcher, and
// targeted handlers at chosen priorities record what reaches them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/mData.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/touch/TouchDispatcher.h"
#include "support/LogCapture.h"

namespace toolkittest {

// A handler that claims every touch it is asked about and counts them.
struct Probe : engine::TargetedTouchDelegate {
    bool onTouchBegan(engine::Touch*) override {
        ++began;
        return true;
    }
    void onTouchEnded(engine::Touch*) override { ++ended; }
    int began = 0;
    int ended = 0;
};

class ToolkitTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::reset();
        mData::restoreInitialValues();
        auto& d = engine::Director::getInstance();
        d.setFrameSize(engine::Size(640, 960));
        d.setDesignResolutionSize(640, 960, engine::ResolutionPolicy::ShowAll);
        scene = engine::Scene::create();
        d.runWithScene(scene.get());
        m_logCapture.emplace(logText);
    }
    void TearDown() override {
        for (Probe* p : probes) dispatcher().removeDelegate(p);
        scene.reset();
        engine::Director::reset();
        for (Probe* p : probes) delete p;
        m_logCapture.reset();
        mData::restoreInitialValues();
    }

    static engine::TouchDispatcher& dispatcher() {
        return engine::Director::getInstance().getTouchDispatcher();
    }
    // Advances `frames` frames of `dt` seconds each.
    static void step(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) engine::Director::getInstance().step(dt);
    }
    // Runs `seconds` of game time at 60 frames per second.
    static void run(float seconds) {
        const int frames = static_cast<int>(seconds * 60 + 0.5f);
        step(1.0f / 60, frames);
    }
    // One tap at the point.
    static void tap(engine::Vec2 at, int id = 1) {
        dispatcher().touchBegan(id, at);
        dispatcher().touchEnded(id, at);
    }
    Probe* probeAt(int priority) {
        auto* p = new Probe();
        probes.push_back(p);
        dispatcher().addTargetedDelegate(p, priority, true);
        return p;
    }
    bool logged(const std::string& text) const { return logText.find(text) != std::string::npos; }

    engine::RefPtr<engine::Scene> scene;
    std::vector<Probe*> probes;
    std::string logText;

private:
    std::optional<testsupport::LogCapture> m_logCapture;
};

}  // namespace toolkittest
