/*
 * Drives the Director by hand, one step at a time, and checks how it fits the design to the
 * window, changes scenes, pauses and resets. The Director is one shared instance, so the fixture
 * resets it around each test; otherwise a design size, a time scale or a running scene would carry
 * over. The fitting tests need only sizes and a policy. The scene tests hand NotedScene objects to
 * the Director, step it, and compare their frame counters and the entries they wrote into the
 * journal j with the expected order.
 */
#include "engine/scene/Director.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"

using namespace engine;

namespace {

class DirectorTest : public ::testing::Test {
protected:
    void SetUp() override { Director::reset(); }
    void TearDown() override { Director::reset(); }
    std::vector<std::string> j;  // outlives the scenes, which write to it until the reset
};

TEST_F(DirectorTest, ShowAllFitsThePhoneFrameAndConvertsWindowPixels) {
    Director& d = Director::getInstance();
    d.setFrameSize({540, 960});
    d.setDesignResolutionSize(640, 1137, ResolutionPolicy::ShowAll);
    const float s = 540.0f / 640;  // width is the tighter fit: 0.84375 < 960 / 1137
    EXPECT_FLOAT_EQ(d.getContentScale().x, s);
    EXPECT_FLOAT_EQ(d.getContentScale().y, s);
    // The scaled design is 1137 * 0.84375 = 959.34 pixels high, which leaves a bar of about 0.33
    // pixels at each end.
    const float bar = (960 - 1137 * s) / 2;  // letterbox above and below
    EXPECT_FLOAT_EQ(d.getViewportOffset().x, 0);
    EXPECT_FLOAT_EQ(d.getViewportOffset().y, bar);
    EXPECT_EQ(d.getWinSize(), Size(640, 1137));
    EXPECT_EQ(d.getVisibleSize(), Size(640, 1137));

    struct Case {
        Vec2 pixel, design;
    };
    // Window pixels count down from the top and design units up from the bottom, so y is flipped
    // as well as scaled. A pixel in a bar is not clamped: (0, 0) gives y = 1137 + 0.328 / 0.84375,
    // about 1137.39.
    const Case cases[] = {
        {{270, 480}, {320, 568.5f}},    // window centre is design centre
        {{0, bar}, {0, 1137}},          // top-left of the picture
        {{540, 960 - bar}, {640, 0}},   // bottom-right of the picture
        {{0, 0}, {0, 1137 + bar / s}},  // inside the top bar: just above the design
    };
    for (const auto& c : cases) {
        Vec2 g = d.convertToGL(c.pixel);
        EXPECT_NEAR(g.x, c.design.x, 1e-2f);
        EXPECT_NEAR(g.y, c.design.y, 1e-2f);
    }
}

TEST_F(DirectorTest, OtherPoliciesAndBadSizes) {
    Director& d = Director::getInstance();
    d.setFrameSize({540, 960});
    // ExactFit scales each axis on its own, 0.84375 across and about 0.8443 up, so the window's
    // corner is exactly the design's corner.
    d.setDesignResolutionSize(640, 1137, ResolutionPolicy::ExactFit);
    EXPECT_FLOAT_EQ(d.getContentScale().y, 960.0f / 1137);
    EXPECT_NEAR(d.convertToGL({540, 960}).x, 640, 1e-3f);
    EXPECT_NEAR(d.convertToGL({540, 960}).y, 0, 1e-3f);
    // NoBorder takes the larger of the two scales and lets the design overflow sideways. About
    // 639.56 of its 640 units stay visible, starting at x = 0.22.
    d.setDesignResolutionSize(640, 1137, ResolutionPolicy::NoBorder);
    const float s = 960.0f / 1137;
    EXPECT_FLOAT_EQ(d.getContentScale().x, s);
    EXPECT_NEAR(d.getVisibleSize().width, 540 / s, 1e-3f);
    EXPECT_NEAR(d.getVisibleOrigin().x, (640 - 540 / s) / 2, 1e-3f);
    d.setDesignResolutionSize(0, 100, ResolutionPolicy::ShowAll);  // ignored
    d.setFrameSize({-1, 5});                                       // ignored
    EXPECT_EQ(d.getWinSize(), Size(640, 1137));
    EXPECT_EQ(d.getFrameSize(), Size(540, 960));
}

// A scene that notes its life cycle and counts its frames.
struct NotedScene : Scene {
    std::vector<std::string>* journal = nullptr;
    int frames = 0;
    void onEnter() override {
        Scene::onEnter();
        journal->push_back(getName() + ":enter");
    }
    void onExit() override {
        Scene::onExit();
        journal->push_back(getName() + ":exit");
    }
    static RefPtr<NotedScene> make(const std::string& name, std::vector<std::string>& j) {
        RefPtr<NotedScene> s(new NotedScene());
        s->init();
        s->setName(name);
        s->journal = &j;
        // The callback holds a plain pointer. A RefPtr to the scene in its own callback would keep
        // the scene alive for as long as the callback stays scheduled.
        s->schedule([p = s.get()](float) { ++p->frames; }, "frames");
        return s;
    }
};

TEST_F(DirectorTest, SceneChangesTakeEffectAtTheNextStep) {
    Director& d = Director::getInstance();
    auto a = NotedScene::make("a", j), b = NotedScene::make("b", j), c = NotedScene::make("c", j);

    d.runWithScene(a);  // starts at once
    EXPECT_EQ(d.getRunningScene(), a.get());
    EXPECT_TRUE(a->isRunning());
    d.step(0.1f);
    EXPECT_EQ(a->frames, 1);

    // The push is only noted: a remains the running scene until the next step carries out the
    // change.
    d.pushScene(b);
    EXPECT_EQ(d.getRunningScene(), a.get());
    d.step(0.1f);  // a exits (kept on the stack), b enters and runs this frame
    EXPECT_EQ(d.getRunningScene(), b.get());
    EXPECT_EQ(a->frames, 1);
    EXPECT_EQ(b->frames, 1);
    EXPECT_TRUE(a->isScheduled("frames"));

    // A replaced scene loses its callbacks, unlike one that is merely covered by a push, as a was
    // above.
    d.replaceScene(c);  // b leaves the stack: cleaned up
    d.step(0.1f);
    EXPECT_FALSE(b->isScheduled("frames"));
    d.popScene();  // back to a, which resumes
    d.step(0.1f);
    EXPECT_EQ(d.getRunningScene(), a.get());
    EXPECT_EQ(a->frames, 2);
    EXPECT_FALSE(c->isRunning());
    EXPECT_EQ(j, (std::vector<std::string>{"a:enter", "a:exit", "b:enter", "b:exit", "c:enter",
                                           "c:exit", "a:enter"}));
    // The local references still hold the scenes, so the exit noted here comes from the reset
    // itself, not from a scene's destruction.
    Director::reset();  // the running scene is ended too
    EXPECT_EQ(j.back(), "a:exit");
}

TEST_F(DirectorTest, PauseHoldsCallbacksAndTimeScaleApplies) {
    Director& d = Director::getInstance();
    auto a = NotedScene::make("a", j);
    float seen = 0;
    a->schedule([&](float dt) { seen = dt; }, "dt");
    d.runWithScene(a);
    d.pause();
    d.step(0.1f);
    EXPECT_EQ(a->frames, 0);
    d.resume();
    d.getScheduler().setTimeScale(3);
    d.step(0.1f);
    EXPECT_EQ(a->frames, 1);
    EXPECT_FLOAT_EQ(seen, 0.3f);
    // The step taken while paused counts as a frame too, though it ran no callback.
    EXPECT_EQ(d.getTotalFrames(), 2u);
    d.stopAnimation();
    EXPECT_FALSE(d.isAnimating());
    d.startAnimation();
    EXPECT_TRUE(d.isAnimating());
}

TEST_F(DirectorTest, ResetGivesAFreshDirector) {
    Director& d = Director::getInstance();
    d.setDesignResolutionSize(100, 100, ResolutionPolicy::ShowAll);
    d.getScheduler().setTimeScale(2);
    Director::reset();
    // Fetched again because d was taken before the reset.
    Director& fresh = Director::getInstance();
    EXPECT_EQ(fresh.getRunningScene(), nullptr);
    EXPECT_FLOAT_EQ(fresh.getScheduler().getTimeScale(), 1);
    EXPECT_EQ(fresh.getWinSize(), Size(640, 960));
}

}  // namespace
