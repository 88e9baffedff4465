/*
 * Plays a list of actions in turn on one timeline. init lays out the start times, and update turns
 * t into seconds, finishes the actions that have been passed and forwards a local progress to the
 * current one. Each action moves from Waiting through Running to Done, which keeps it from being
 * started or stopped twice in a run. Since any action may stop the whole sequence from inside a
 * call, m_target is tested after such calls.
 */
#include "engine/actions/Sequence.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

RefPtr<Sequence> Sequence::createWithVector(const std::vector<RefPtr<FiniteTimeAction>>& list) {
    return makeRef<Sequence>(list);
}

RefPtr<Sequence> Sequence::createWithVector(const std::vector<FiniteTimeAction*>& list) {
    std::vector<RefPtr<FiniteTimeAction>> refs;
    refs.reserve(list.size());
    for (FiniteTimeAction* a : list) appendFiniteAction(refs, a, "Sequence::create");
    return makeRef<Sequence>(refs);
}

bool Sequence::init(const std::vector<RefPtr<FiniteTimeAction>>& list) {
    m_actions.clear();
    m_starts.clear();
    double total = 0;
    for (const auto& a : list) {
        if (!a) continue;
        m_actions.push_back(a);
        m_starts.push_back(total);
        // Durations 1, 0 and 2 give starts 0, 1, 1 and a total of 3. Counting a negative duration
        // as 0 keeps the starts in ascending order, which the search in update relies on.
        total += std::max(0.0f, a->getDuration());
    }
    if (m_actions.empty()) {
        log("Sequence::create: no actions");
        return false;
    }
    m_states.assign(m_actions.size(), State::Waiting);
    return initWithDuration(static_cast<float>(total));
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No action is started here; the first update does that, which allows the same sequence to be
    // run again.
    std::fill(m_states.begin(), m_states.end(), State::Waiting);
    m_current = 0;
}

void Sequence::stop() {
    for (std::size_t i = 0; i < m_actions.size(); ++i) {
        if (m_states[i] == State::Running) {
            // Marked before the call, so a nested stop() finds nothing left to stop.
            m_states[i] = State::Done;
            m_actions[i]->stop();
        }
    }
    ActionInterval::stop();
}

bool Sequence::finish(std::size_t i) {
    FiniteTimeAction* a = m_actions[i].get();
    if (m_states[i] == State::Waiting) {
        m_states[i] = State::Running;
        a->startWithTarget(m_target);
    }
    // If the start above stopped the sequence, stop() has already set this action to Done, and the
    // block is skipped.
    if (m_states[i] == State::Running) {
        a->update(1.0f);
        // Here too stop() has already dealt with the action, so going on would stop it a second
        // time.
        if (!m_target) return false;
        m_states[i] = State::Done;
        a->stop();
    }
    return m_target != nullptr;
}

void Sequence::update(float t) {
    if (!m_target) return;
    const double now = static_cast<double>(t) * m_duration;
    // The action whose span holds `now`: the last one starting at or before it. At a
    // boundary that is the later action, so the earlier one has been brought to its end.
    // The index never moves back, so an eased time that dips or overshoots plays on in
    // the current action and nothing runs twice.
    std::size_t index = m_current;
    while (index + 1 < m_actions.size() && m_starts[index + 1] <= now) ++index;
    // The total was rounded to float, so `now` could fall just short of a late start time. This
    // makes sure that the end of the run reaches the last action.
    if (t >= 1.0f) index = m_actions.size() - 1;
    // With durations 1, 0 and 2, t = 0.5 gives now = 1.5 and index 2. Actions 0 and 1 are finished
    // here, and action 2 then gets (1.5 - 1) / 2 = 0.25.
    for (; m_current < index; ++m_current) {
        if (!finish(m_current)) return;
    }

    FiniteTimeAction* a = m_actions[index].get();
    if (m_states[index] == State::Done) return;
    if (m_states[index] == State::Waiting) {
        m_states[index] = State::Running;
        a->startWithTarget(m_target);
        if (!m_target) return;
    }
    const double d = a->getDuration();
    if (d <= 0) {
        // Without a duration there is no fraction to compute, so the action is completed at once.
        // It is then Done, and later updates return early.
        finish(index);
        return;
    }
    // An action with a duration stays Running while it is the current one, even at t = 1. It is
    // stopped by finish() or stop().
    a->update(static_cast<float>((now - m_starts[index]) / d));
}

RefPtr<Action> Sequence::clone() const {
    auto copies = cloneActions(m_actions);
    return copies ? createWithVector(*copies) : nullptr;
}

RefPtr<Action> Sequence::reverse() const {
    std::vector<RefPtr<FiniteTimeAction>> list;
    // Both the order and each action are reversed, so the last action's reverse plays first.
    for (auto it = m_actions.rbegin(); it != m_actions.rend(); ++it) {
        auto back = actionCast<FiniteTimeAction>((*it)->reverse());
        if (!back) return nullptr;
        list.push_back(back);
    }
    return createWithVector(list);
}

}  // namespace engine
