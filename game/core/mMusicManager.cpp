/*
 * Keeps a list of effect names with the seconds each has left; addEffect refuses a listed name and
 * tick, run by the scheduler, removes expired ones.
 */
#include "core/mMusicManager.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

engine::RefPtr<mMusicManager> mMusicManager::instance;

namespace {

constexpr const char* kTickKey = "mMusicManager::tick";

}  // namespace

mMusicManager* mMusicManager::getInstance() {
    if (!instance) instance = engine::makeRef<mMusicManager>();
    // Asked on each call, since the schedule belongs to the current director's scheduler and not
    // to this object.
    instance->ensureTicking();
    return instance.get();
}

void mMusicManager::ensureTicking() {
    engine::Scheduler& scheduler = engine::Director::getInstance().getScheduler();
    if (scheduler.isScheduled(kTickKey, this)) return;
    // Interval 0: every frame, with the frame's time.
    scheduler.schedule([this](float dt) { tick(dt); }, this, kTickKey, 0.0f, -1, 0.0f, false);
}

// A refused repeat leaves the running window as it was, so repeats do not prolong it.
bool mMusicManager::addEffect(const std::string& name, float window) {
    for (const _effectStruct& e : m_effects)
        if (e.name == name) return false;
    m_effects.push_back(_effectStruct{name, window});
    return true;
}

void mMusicManager::tick(float dt) {
    for (auto it = m_effects.begin(); it != m_effects.end();) {
        it->secondsLeft -= dt;
        // A window of 0.05 with frames of 0.02 leaves 0.03, 0.01, then -0.01: dropped on the third
        // tick.
        if (it->secondsLeft <= 0)
            it = m_effects.erase(it);
        else
            ++it;
    }
}
