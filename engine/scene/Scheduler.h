#pragma once
// Per-frame callbacks. Targets are any objects (nodes or not), identified by address.
// Each frame, per-frame updates run in ascending priority (ties in registration order),
// then interval callbacks. Pausing a target holds all of its callbacks; it is not
// recursive. Callbacks may schedule or unschedule anything, themselves included.
#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Scheduler {
public:
    using Callback = std::function<void(float)>;
    // Priority of the engine's own per-frame work (the action manager): it runs first and
    // survives unscheduleAll().
    static constexpr int kPrioritySystem = INT_MIN;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Global time scale applied to the dt of every callback (actions included).
    void setTimeScale(float s) { m_timeScale = s; }
    float getTimeScale() const { return m_timeScale; }

    // Advances everything by dt (before the time scale). An interval callback is called at
    // most once per update with the time since its last call; after a long frame the
    // whole intervals beyond the first are dropped, the remainder is kept.
    void update(float dt);

    // A per-frame update of target. A second call for the same target changes nothing.
    void scheduleUpdate(const void* target, int priority, bool paused, Callback cb);
    void unscheduleUpdate(const void* target);

    // A callback every `interval` seconds (0: every frame), `repeat` extra times after the
    // first (negative: for ever), first after `delay`. Replaces an earlier one with the key.
    void schedule(Callback cb, const void* target, const std::string& key, float interval,
                  int repeat, float delay, bool paused);
    void unschedule(const std::string& key, const void* target);
    bool isScheduled(const std::string& key, const void* target) const;
    // Also forgets whether the target was paused (its address may be reused).
    void unscheduleAllForTarget(const void* target);
    // Everything except the system per-frame updates.
    void unscheduleAll();

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

private:
    struct Impl;
    Impl* m_impl;
    float m_timeScale = 1.0f;
};

}  // namespace engine
