#pragma once
// Runs actions together; lasts as long as the longest. A shorter action gets update(1)
// exactly once when its own time is up and is stopped then.
#include <cstddef>
#include <vector>

#include "engine/actions/ActionList.h"

namespace engine {

class Spawn : public ActionInterval {
public:
    // Spawn::create(a, b) or Spawn::create(a, b, nullptr); raw pointers or RefPtrs, nulls
    // skipped. Null when no action is left.
    template <class... Actions>
    static RefPtr<Spawn> create(const Actions&... actions) {
        return createWithVector(collectFiniteActions("Spawn::create", actions...));
    }
    static RefPtr<Spawn> createWithVector(const std::vector<RefPtr<FiniteTimeAction>>& list);
    static RefPtr<Spawn> createWithVector(const std::vector<FiniteTimeAction*>& list);
    bool init(const std::vector<RefPtr<FiniteTimeAction>>& list);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;

private:
    std::vector<RefPtr<FiniteTimeAction>> m_actions;
    std::vector<bool> m_running;
};

}  // namespace engine
