#include "engine/actions/Action.h"

#include <algorithm>

namespace engine {

namespace {
// Float frame times carry rounding; a step that lands within this fraction of the duration
// finishes the action instead of leaving a sliver for one more frame.
constexpr double kFinishTolerance = 1e-6;
}  // namespace

void Action::startWithTarget(Node* target) {
    m_originalTarget = target;
    m_target = target;
}

void Action::stop() {
    m_target = nullptr;
}

bool ActionInterval::initWithDuration(float d) {
    m_duration = std::max(d, 0.0f);
    m_elapsed = 0;
    m_firstTick = true;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_elapsed = 0;
    m_firstTick = true;
}

bool ActionInterval::isDone() const {
    if (m_firstTick) return false;
    return m_elapsed >= static_cast<double>(m_duration) * (1.0 - kFinishTolerance);
}

void ActionInterval::step(float dt) {
    m_firstTick = false;
    m_elapsed = std::max(0.0, m_elapsed + static_cast<double>(dt));
    float t = 1.0f;
    if (!isDone()) t = static_cast<float>(std::clamp(m_elapsed / m_duration, 0.0, 1.0));
    update(t);
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_done = false;
}

void ActionInstant::step(float /*dt*/) {
    update(1.0f);
    m_done = true;
}

}  // namespace engine
