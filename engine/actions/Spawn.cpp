/*
 * Plays several actions side by side on one target. The start launches them all in list order, and
 * update converts the common t into each action's own progress. m_running tells which ones still
 * need updates and a stop, so an action that ended early is left alone for the rest of the run.
 * Any action may stop the spawn from inside a call, which is why the loops test m_target and
 * leave.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

#include "engine/actions/Sequence.h"
#include "engine/actions/TransformActions.h"
#include "engine/base/Log.h"

namespace engine {

RefPtr<Spawn> Spawn::createWithVector(const std::vector<RefPtr<FiniteTimeAction>>& list) {
    return makeRef<Spawn>(list);
}

RefPtr<Spawn> Spawn::createWithVector(const std::vector<FiniteTimeAction*>& list) {
    std::vector<RefPtr<FiniteTimeAction>> refs;
    refs.reserve(list.size());
    for (FiniteTimeAction* a : list) appendFiniteAction(refs, a, "Spawn::create");
    return makeRef<Spawn>(refs);
}

bool Spawn::init(const std::vector<RefPtr<FiniteTimeAction>>& list) {
    m_actions.clear();
    float longest = 0;
    for (const auto& a : list) {
        if (!a) continue;
        m_actions.push_back(a);
        // Starting from 0, so negative durations cannot make the spawn's length negative.
        longest = std::max(longest, a->getDuration());
    }
    if (m_actions.empty()) {
        log("Spawn::create: no actions");
        return false;
    }
    m_running.assign(m_actions.size(), false);
    return initWithDuration(longest);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (std::size_t i = 0; i < m_actions.size(); ++i) {
        // Set before the start, so a stop() triggered inside it also stops this action.
        m_running[i] = true;
        m_actions[i]->startWithTarget(target);
        // Once the spawn has been stopped, the remaining actions must not be started, as nothing
        // would stop them again.
        if (!m_target) return;
    }
}

void Spawn::stop() {
    for (std::size_t i = 0; i < m_actions.size(); ++i) {
        if (m_running[i]) {
            m_running[i] = false;
            m_actions[i]->stop();
        }
    }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    if (!m_target) return;
    const double now = static_cast<double>(t) * m_duration;
    for (std::size_t i = 0; i < m_actions.size(); ++i) {
        if (!m_running[i]) continue;
        FiniteTimeAction* a = m_actions[i].get();
        const double d = a->getDuration();
        // The longest actions follow t itself (eased overshoot included) and are stopped
        // with the spawn; shorter ones end on their own.
        const bool longest = d >= m_duration;
        // In a spawn of 4 seconds at t = 0.25, now is 1, so an action of 2 seconds gets 0.5 and
        // one of 1 second reaches 1.0 and ends. A shorter action with no duration ends at the
        // first update.
        const double local = longest ? t : (d > 0 ? now / d : 1.0);
        if (!longest && local >= 1.0) {
            a->update(1.0f);
            // stop() has already cleared the flags and stopped the running actions, so the loop
            // must not touch them again.
            if (!m_target) return;
            m_running[i] = false;
            a->stop();
        } else {
            a->update(static_cast<float>(local));
            if (!m_target) return;
        }
    }
}

RefPtr<Action> Spawn::clone() const {
    auto copies = cloneActions(m_actions);
    return copies ? createWithVector(*copies) : nullptr;
}

RefPtr<Action> Spawn::reverse() const {
    std::vector<RefPtr<FiniteTimeAction>> list;
    for (const auto& a : m_actions) {
        auto back = actionCast<FiniteTimeAction>(a->reverse());
        if (!back) return nullptr;
        // Played backwards, a shorter action ends with the spawn instead of starting with it.
        const float wait = m_duration - back->getDuration();
        if (wait > 0) back = Sequence::create(DelayTime::create(wait), back);
        list.push_back(back);
    }
    return createWithVector(list);
}

}  // namespace engine
