// The director: scenes, resolution, the frame step and drawing.
//
// Scene changes: runWithScene with nothing running starts the scene at once (onEnter before
// it returns); replaceScene, pushScene and popScene change the scene stack at once but the
// shown scene changes at the start of the next step: the old scene's onExit (and cleanup when
// it left the stack), then the new one's onEnter. Until then getRunningScene() returns the old
// scene. While the director is paused a step still applies a pending scene change but runs
// no callbacks or actions.
#include "engine/scene/Director.h"

#include <algorithm>

#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/touch/TouchDispatcher.h"
#if __has_include("engine/render/Renderer.h")
#include "engine/render/Renderer.h"
// Keeps the scene stack, maps window pixels to design units and moves the game on one step at a
// time. Once a scene runs, the scene calls edit the stack and note which scene comes next; step
// makes that change first and then updates the scheduler, which also drives the actions. drawScene
// draws the scene that is running at that moment. The size and coordinate methods store no
// results: they work from the frame size, design size and policy on each call.
#define PAVIX_HAVE_RENDERER 1
#endif

namespace engine {

// Members are destroyed in reverse order, so the scene references go before the touch dispatcher,
// the action manager and the scheduler.
struct Director::Impl {
    Scheduler scheduler;
    ActionManager actionManager;
    TouchDispatcher touchDispatcher;
    std::vector<RefPtr<Scene>> stack;
    RefPtr<Scene> running;
    RefPtr<Scene> next;
    bool changePending = false;

    // Ends every scene while the director can still be reached, then drops every callback.
    void shutdown() {
        changePending = false;
        next.reset();
        // The local reference keeps the scene alive through both calls.
        if (RefPtr<Scene> old = running) {
            old->onExit();
            old->cleanup();
        }
        running.reset();
        // The loop runs over a local list, so a cleanup that changes the stack cannot upset it.
        auto scenes = std::move(stack);
        stack.clear();
        for (auto& s : scenes) s->cleanup();
        scenes.clear();
        touchDispatcher.removeAllDelegates();
        actionManager.removeAllActions();
        scheduler.unscheduleAll();
    }
};

Director& Director::createInstance() {
    s_instance = new Director();
    return *s_instance;
}

void Director::reset() {
    if (!s_instance) return;
    // Runs while s_instance is still set: with it null, a getInstance() call from onExit or
    // cleanup would create a second director.
    s_instance->m_impl->shutdown();
    Director* old = s_instance;
    s_instance = nullptr;  // nodes freed during the teardown must not reach it
    delete old;
}

Director::Director()
    : m_impl(std::make_unique<Impl>()),
      m_scheduler(&m_impl->scheduler),
      m_actionManager(&m_impl->actionManager) {
    ActionManager* actions = &m_impl->actionManager;
    // Actions are one more update on the scheduler, so step has a single thing to update. The
    // captured pointer stays valid because both objects live in the same Impl.
    m_impl->scheduler.scheduleUpdate(actions, Scheduler::kPrioritySystem, false,
                                     [actions](float dt) { actions->update(dt); });
}

Director::~Director() = default;

// --- scenes --------------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        log("Director::runWithScene: null scene ignored");
        return;
    }
    if (m_impl->running || !m_impl->stack.empty()) {
        log("Director::runWithScene: a scene already runs; replacing it");
        replaceScene(scene);
        return;
    }
    m_impl->stack.push_back(scene);
    m_impl->running = scene;
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log("Director::replaceScene: null scene ignored");
        return;
    }
    if (m_impl->stack.empty()) {
        runWithScene(scene);
        return;
    }
    // Only the top entry changes. `running` still holds the old scene until its onExit, and a
    // second replacement before the next step overwrites `next`, so the first one never enters.
    m_impl->stack.back() = scene;
    m_impl->next = scene;
    m_impl->changePending = true;
}

void Director::pushScene(Scene* scene) {
    if (!scene) {
        log("Director::pushScene: null scene ignored");
        return;
    }
    // The covered scene stays in the stack, which is why it gets onExit but no cleanup and can
    // come back after a pop.
    m_impl->stack.push_back(scene);
    m_impl->next = scene;
    m_impl->changePending = true;
}

void Director::popScene() {
    if (m_impl->stack.empty()) {
        log("Director::popScene: no scene to pop");
        return;
    }
    m_impl->stack.pop_back();
    // Null is a real target here: popping the last scene leaves none running. That is why
    // changePending exists beside `next`.
    m_impl->next = m_impl->stack.empty() ? nullptr : m_impl->stack.back();
    m_impl->changePending = true;
}

Scene* Director::getRunningScene() const {
    return m_impl->running.get();
}

void Director::applyPendingScene() {
    Impl& im = *m_impl;
    if (!im.changePending) return;
    // Cleared before any scene code runs, so a change asked for in onExit or onEnter is kept for
    // the next step.
    im.changePending = false;
    RefPtr<Scene> incoming = std::move(im.next);
    im.next.reset();
    // With A running, pushing B and popping it before the next step leads back to A, which then
    // neither exits nor enters again.
    if (incoming == im.running) return;
    RefPtr<Scene> old = im.running;
    if (old) {
        old->onExit();
        // After a push the old scene is still in the stack; after a pop or a replacement it is
        // normally gone and gets its cleanup.
        bool kept = std::any_of(im.stack.begin(), im.stack.end(),
                                [&](const RefPtr<Scene>& s) { return s == old; });
        if (!kept) old->cleanup();
    }
    // Set between the two scenes' calls: getRunningScene() gives the old scene during onExit and
    // the new one during onEnter.
    im.running = incoming;
    if (incoming) {
        incoming->onEnter();
        incoming->onEnterTransitionDidFinish();
    }
}

// --- resolution ----------------------------------------------------------------------------

void Director::setFrameSize(Size pixels) {
    // Sizes must stay positive here and in setDesignResolutionSize, because the scale divides by
    // the design size and later methods divide by the scale.
    if (pixels.width <= 0 || pixels.height <= 0) {
        log("Director::setFrameSize: bad frame size %gx%g ignored", pixels.width, pixels.height);
        return;
    }
    m_frameSize = pixels;
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0 || height <= 0) {
        log("Director::setDesignResolutionSize: bad design size %gx%g ignored", width, height);
        return;
    }
    m_designSize = Size(width, height);
    m_policy = policy;
}

Vec2 Director::getContentScale() const {
    // A 1280x960 frame with a 640x960 design gives sx = 2 and sy = 1: ExactFit uses (2, 1),
    // NoBorder 2 on both axes, ShowAll 1 on both.
    float sx = m_frameSize.width / m_designSize.width;
    float sy = m_frameSize.height / m_designSize.height;
    switch (m_policy) {
        case ResolutionPolicy::ExactFit:
            return {sx, sy};
        case ResolutionPolicy::NoBorder: {
            float s = std::max(sx, sy);
            return {s, s};
        }
        case ResolutionPolicy::ShowAll:
            break;
    }
    float s = std::min(sx, sy);
    return {s, s};
}

Vec2 Director::getViewportOffset() const {
    Vec2 scale = getContentScale();
    // In that example ShowAll leaves bars of (1280 - 640) / 2 = 320 pixels left and right.
    // NoBorder gives (960 - 1920) / 2 = -480 for y: the design runs past the frame.
    return {(m_frameSize.width - m_designSize.width * scale.x) / 2,
            (m_frameSize.height - m_designSize.height * scale.y) / 2};
}

Size Director::getVisibleSize() const {
    if (m_policy != ResolutionPolicy::NoBorder) return m_designSize;
    Vec2 scale = getContentScale();
    // Same example: 1280 / 2 by 960 / 2 shows 640x480 of the design.
    return {m_frameSize.width / scale.x, m_frameSize.height / scale.y};
}

Vec2 Director::getVisibleOrigin() const {
    if (m_policy != ResolutionPolicy::NoBorder) return {0, 0};
    Size visible = getVisibleSize();
    // Centres the visible part: (960 - 480) / 2 puts its lower edge at y = 240.
    return {(m_designSize.width - visible.width) / 2, (m_designSize.height - visible.height) / 2};
}

Vec2 Director::convertToGL(Vec2 pixel) const {
    Vec2 scale = getContentScale();
    Vec2 offset = getViewportOffset();
    // Takes off the offset, undoes the scale, then flips y. With the ShowAll example, pixel (320,
    // 0) becomes (0, 960), the design's top left corner. A touch on a bar falls outside the
    // design: pixel x = 0 gives -320.
    return {(pixel.x - offset.x) / scale.x, m_designSize.height - (pixel.y - offset.y) / scale.y};
}

// --- main loop -----------------------------------------------------------------------------

void Director::pause() {
    m_paused = true;
}

void Director::resume() {
    m_paused = false;
}

void Director::step(float dt) {
    applyPendingScene();
    // Counts steps taken while paused as well.
    ++m_totalFrames;
    if (m_paused) return;
    m_impl->scheduler.update(dt);
}

void Director::drawScene(Renderer& renderer) {
#ifdef PAVIX_HAVE_RENDERER
    // Holds the scene until drawing ends. With no scene the renderer still gets a matching
    // beginFrame and endFrame.
    RefPtr<Scene> scene = m_impl->running;
    renderer.beginFrame();
    if (scene) scene->visit(renderer, AffineTransform::identity());
    renderer.endFrame();
#else
    (void)renderer;
#endif
}

TouchDispatcher& Director::getTouchDispatcher() {
    return m_impl->touchDispatcher;
}

}  // namespace engine
