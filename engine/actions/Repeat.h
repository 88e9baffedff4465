#pragma once
// Repetition: Repeat runs an action a number of times, RepeatForever until it is stopped.
// Every lap restarts the inner action (startWithTarget), so "By" actions add up lap
// after lap and "To" actions start again from where the last lap left the node.
#include "engine/actions/Action.h"

namespace engine {

class Repeat : public ActionInterval {
public:
    // Null for a null action or a negative count; a count of 0 does nothing.
    static RefPtr<Repeat> create(FiniteTimeAction* action, int times);
    bool init(FiniteTimeAction* action, int times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
    FiniteTimeAction* getInnerAction() const { return m_inner.get(); }
    int getTimes() const { return m_times; }

private:
    RefPtr<FiniteTimeAction> m_inner;
    int m_times = 0;
    int m_lapsDone = 0;
    bool m_innerRunning = false;
};

class RepeatForever : public ActionInterval {
public:
    static RefPtr<RepeatForever> create(ActionInterval* action);
    bool init(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    void step(float dt) override;
    void update(float /*t*/) override {}
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
    ActionInterval* getInnerAction() const { return m_inner.get(); }

private:
    RefPtr<ActionInterval> m_inner;
};

}  // namespace engine
