#pragma once
// Plays an inner action at a rate that may change at any moment, even every frame: each
// step advances the inner action by dt * speed. A speed of 0 holds it.
#include "engine/actions/Action.h"

namespace engine {

class Speed : public Action {
public:
    static RefPtr<Speed> create(ActionInterval* action, float speed);
    bool init(ActionInterval* action, float speed);
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override;
    void step(float dt) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;

    float getSpeed() const { return m_speed; }
    void setSpeed(float speed) { m_speed = speed; }
    ActionInterval* getInnerAction() const { return m_inner.get(); }

private:
    RefPtr<ActionInterval> m_inner;
    float m_speed = 1;
};

}  // namespace engine
