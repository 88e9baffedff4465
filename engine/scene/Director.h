#pragma once
// The director runs scenes and owns the frame: the design resolution and how it maps to
// the window, the scheduler (with the action manager scheduled on it), the touch
// dispatcher and the main-loop switches. step(dt) advances one frame exactly as the main
// loop does, with no window: tests and headless runs drive the game with it.
#include <memory>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {

class ActionManager;
class Renderer;
class Scene;
class Scheduler;
class TouchDispatcher;

enum class ResolutionPolicy {
    ShowAll,  // whole design space visible, scaled uniformly, letterboxed
    ExactFit,
    NoBorder,
};

class Director {
public:
    // Every node reaches the scheduler and the action manager through this many times a
    // frame, so it takes no call.
    static Director& getInstance() { return s_instance ? *s_instance : createInstance(); }
    // Drops every scene, callback, action and handler: a fresh director for the next test.
    static void reset();
    // The director if one exists, else null (never creates one): for code that may run
    // while the director is being torn down.
    static Director* peekInstance() { return s_instance; }

    // --- scenes -------------------------------------------------------------------------
    // Scene changes take effect at the start of the next step: the old scene's onExit (and
    // cleanup when it left the stack), then the new one's onEnter. Until then
    // getRunningScene() returns the old scene. runWithScene with nothing running is the
    // exception: the scene runs (onEnter) before the call returns.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    Scene* getRunningScene() const;

    // --- resolution ---------------------------------------------------------------------
    // Pixel size of the window (the phone's frame).
    void setFrameSize(Size pixels);
    Size getFrameSize() const { return m_frameSize; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // The design size (what the game lays out in).
    Size getWinSize() const { return m_designSize; }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // Pixels per design unit on each axis, and the letterbox offset in pixels.
    Vec2 getContentScale() const;
    Vec2 getViewportOffset() const;
    // Window pixels (origin top-left, y down) to design space (origin bottom-left).
    Vec2 convertToGL(Vec2 pixel) const;

    // --- main loop ----------------------------------------------------------------------
    void setAnimationInterval(double seconds) { m_animationInterval = seconds; }
    double getAnimationInterval() const { return m_animationInterval; }
    void stopAnimation() { m_animating = false; }
    void startAnimation() { m_animating = true; }
    bool isAnimating() const { return m_animating; }
    void pause();  // holds every scheduled callback and action
    void resume();
    bool isPaused() const { return m_paused; }

    // One frame of game time: pending scene change, then the scheduler (actions
    // included). While the director is paused only a pending scene change happens.
    void step(float dt);
    // Draws the running scene.
    void drawScene(Renderer& renderer);
    std::uint64_t getTotalFrames() const { return m_totalFrames; }

    Scheduler& getScheduler() { return *m_scheduler; }
    ActionManager& getActionManager() { return *m_actionManager; }
    TouchDispatcher& getTouchDispatcher();

    Director();
    ~Director();

private:
    static Director& createInstance();
    void applyPendingScene();

    static inline Director* s_instance = nullptr;
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    // The Impl's scheduler and action manager, reachable without its definition.
    Scheduler* m_scheduler = nullptr;
    ActionManager* m_actionManager = nullptr;
    Size m_frameSize{640, 960};
    Size m_designSize{640, 960};
    ResolutionPolicy m_policy = ResolutionPolicy::ShowAll;
    double m_animationInterval = 1.0 / 60;
    bool m_animating = true;
    bool m_paused = false;
    std::uint64_t m_totalFrames = 0;
};

}  // namespace engine
