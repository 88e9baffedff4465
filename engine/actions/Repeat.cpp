/*
 * Plays an inner action again and again, stopping and restarting it between laps. Repeat is driven
 * by update: it turns t into a lap count and finishes every lap that has been passed.
 * RepeatForever is driven by step and reports no end of its own. In both, a callback of the inner
 * action may stop the repetition, so m_target is checked again after such calls.
 */
#include "engine/actions/Repeat.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace engine {

// --- Repeat ----------------------------------------------------------------------------

RefPtr<Repeat> Repeat::create(FiniteTimeAction* action, int times) {
    return makeRef<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, int times) {
    if (!action) {
        log("Repeat::create: no action to repeat");
        return false;
    }
    if (times < 0) {
        log("Repeat::create: %d times", times);
        return false;
    }
    m_inner = action;
    m_times = times;
    return initWithDuration(action->getDuration() * static_cast<float>(times));
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_lapsDone = 0;
    m_innerRunning = false;
}

void Repeat::stop() {
    if (m_innerRunning) {
        // Cleared before the call, so a stop() that re-enters from the inner action does not stop
        // it twice.
        m_innerRunning = false;
        m_inner->stop();
    }
    ActionInterval::stop();
}

void Repeat::update(float t) {
    if (!m_target || m_times == 0) return;
    // Time in laps: 2.25 is a quarter into the third lap.
    const bool instant = m_inner->getDuration() <= 0;
    // An inner action without a duration has no lap time to wait for, so all its laps run in one
    // update. From t = 1 on the count is exactly m_times, which cuts off eased overshoot.
    const double laps = instant || t >= 1.0f ? m_times : static_cast<double>(t) * m_times;
    // Going from 1 finished lap to 2.25 ends the second lap with update(1), starts the third and
    // leaves the loop; the line after it sends 0.25.
    while (m_lapsDone < m_times) {
        if (!m_innerRunning) {
            // Set before the start, so that a stop() coming from inside it also reaches the inner
            // action.
            m_innerRunning = true;
            m_inner->startWithTarget(m_target);
            if (!m_target) return;
        }
        if (laps < m_lapsDone + 1) break;
        m_inner->update(1.0f);
        if (!m_target) return;
        m_innerRunning = false;
        m_inner->stop();
        ++m_lapsDone;
    }
    // Finished laps are not taken back. If an eased t dips to 1.9 laps after 2 are done, the inner
    // action gets about -0.1.
    if (m_lapsDone < m_times) m_inner->update(static_cast<float>(laps - m_lapsDone));
}

RefPtr<Action> Repeat::clone() const {
    auto inner = actionCast<FiniteTimeAction>(m_inner->clone());
    return inner ? RefPtr<Action>(create(inner, m_times)) : nullptr;
}

RefPtr<Action> Repeat::reverse() const {
    auto inner = actionCast<FiniteTimeAction>(m_inner->reverse());
    return inner ? RefPtr<Action>(create(inner, m_times)) : nullptr;
}

// --- RepeatForever ---------------------------------------------------------------------

RefPtr<RepeatForever> RepeatForever::create(ActionInterval* action) {
    return makeRef<RepeatForever>(action);
}

bool RepeatForever::init(ActionInterval* action) {
    if (!action) {
        log("RepeatForever::create: no action to repeat");
        return false;
    }
    m_inner = action;
    return initWithDuration(0);
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void RepeatForever::stop() {
    m_inner->stop();
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    if (!m_target) return;
    // The inner action keeps its own time; this class only watches for its end.
    m_inner->step(dt);
    if (!m_target || !m_inner->isDone()) return;
    // The time past the end of the lap carries into the next one, so laps do not drift.
    // Whole laps skipped by one long frame are dropped.
    const double lap = m_inner->getDuration();
    double over = std::max(0.0, static_cast<double>(m_inner->getElapsed()) - lap);
    // With a lap of 1 second and 3.25 elapsed, over is 2.25 and becomes 0.25. The test for lap > 0
    // keeps fmod from dividing by zero, which would yield NaN.
    if (lap > 0 && over > lap) over = std::fmod(over, lap);
    m_inner->stop();
    m_inner->startWithTarget(m_target);
    if (!m_target) return;
    if (over > 0) m_inner->step(static_cast<float>(over));
}

RefPtr<Action> RepeatForever::clone() const {
    auto inner = actionCast<ActionInterval>(m_inner->clone());
    return inner ? RefPtr<Action>(create(inner)) : nullptr;
}

RefPtr<Action> RepeatForever::reverse() const {
    auto inner = actionCast<ActionInterval>(m_inner->reverse());
    // The new repetition wraps the reversed inner action, so each lap runs backwards.
    return inner ? RefPtr<Action>(create(inner)) : nullptr;
}

}  // namespace engine
