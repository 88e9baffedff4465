#pragma once
// Runs actions one after the other. Each action starts when its turn comes and gets
// update(1) exactly once before the next one starts, even when one frame skips past
// several of them; a call inside therefore fires exactly once per run.
#include <cstddef>
#include <vector>

#include "engine/actions/ActionList.h"

namespace engine {

class Sequence : public ActionInterval {
public:
    // Sequence::create(a, b, c) or, as the old style has it, Sequence::create(a, b, nullptr).
    // Takes raw pointers or RefPtrs; nulls are skipped, and an action without a duration
    // (a Speed, a RepeatForever) is logged and left out. Null when no action is left.
    template <class... Actions>
    static RefPtr<Sequence> create(const Actions&... actions) {
        return createWithVector(collectFiniteActions("Sequence::create", actions...));
    }
    static RefPtr<Sequence> createWithVector(const std::vector<RefPtr<FiniteTimeAction>>& list);
    static RefPtr<Sequence> createWithVector(const std::vector<FiniteTimeAction*>& list);
    bool init(const std::vector<RefPtr<FiniteTimeAction>>& list);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    RefPtr<Action> clone() const override;
    // Null when one of the actions has no reverse.
    RefPtr<Action> reverse() const override;
    std::size_t getActionCount() const { return m_actions.size(); }

private:
    enum class State { Waiting, Running, Done };
    // Brings action i to its end (starting it if needed); false when this sequence was
    // stopped meanwhile.
    bool finish(std::size_t i);

    std::vector<RefPtr<FiniteTimeAction>> m_actions;
    std::vector<double> m_starts;  // start time of each action in seconds
    std::vector<State> m_states;
    std::size_t m_current = 0;
};

}  // namespace engine
