/*
 * Drives an inner action at a different pace by scaling the time passed to its step. The inner
 * action keeps the elapsed time and decides when the run is done, so this wrapper sets no duration
 * of its own.
 */
#include "engine/actions/Speed.h"

#include "engine/base/Log.h"

namespace engine {

RefPtr<Speed> Speed::create(ActionInterval* action, float speed) {
    return makeRef<Speed>(action, speed);
}

bool Speed::init(ActionInterval* action, float speed) {
    if (!action) {
        log("Speed::create: no action to drive");
        return false;
    }
    m_inner = action;
    m_speed = speed;
    return true;
}

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void Speed::stop() {
    m_inner->stop();
    Action::stop();
}

bool Speed::isDone() const {
    return m_inner->isDone();
}

void Speed::step(float dt) {
    // With a speed of 2, a frame of 0.1 seconds advances the inner action by 0.2. A speed of 0
    // holds it still.
    if (m_target) m_inner->step(dt * m_speed);
}

void Speed::update(float t) {
    // t is a fraction of the inner action's run, not a time, so the speed does not apply.
    if (m_target) m_inner->update(t);
}

RefPtr<Action> Speed::clone() const {
    auto inner = actionCast<ActionInterval>(m_inner->clone());
    return inner ? RefPtr<Action>(create(inner, m_speed)) : nullptr;
}

RefPtr<Action> Speed::reverse() const {
    auto inner = actionCast<ActionInterval>(m_inner->reverse());
    // The factor is kept, so the way back runs at the same pace.
    return inner ? RefPtr<Action>(create(inner, m_speed)) : nullptr;
}

}  // namespace engine
