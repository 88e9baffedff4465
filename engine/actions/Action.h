#pragma once
// Base classes of timed actions. An action runs on one target node; the action manager
// steps it every frame with the (time-scaled) dt.
//
// Life of an action: startWithTarget (again for every repeat), then step/update calls,
// then stop once it is done or removed. stop() must never touch the target: it is also
// called while the target node is being destroyed. Composite actions check after every
// call into a child whether they have been stopped meanwhile (the target is then null),
// because a child's callback may stop the whole action or remove its node.
#include "engine/base/Ref.h"

namespace engine {

class Node;

inline constexpr int kActionTagInvalid = -1;

class Action : public Ref {
public:
    // Called when the action starts on a target (again for every repeat).
    virtual void startWithTarget(Node* target);
    // The action is finished or removed; clears the target without touching it.
    virtual void stop();
    virtual bool isDone() const = 0;
    // Called every frame with the elapsed time since the last frame.
    virtual void step(float dt) = 0;
    // Applies the action at normalised time t in [0, 1].
    virtual void update(float t) = 0;
    // A fresh copy that can run on another node.
    virtual RefPtr<Action> clone() const = 0;
    // The action that undoes this one where that makes sense; null otherwise.
    virtual RefPtr<Action> reverse() const { return nullptr; }

    Node* getTarget() const { return m_target; }
    Node* getOriginalTarget() const { return m_originalTarget; }
    void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }

protected:
    Node* m_target = nullptr;
    Node* m_originalTarget = nullptr;
    int m_tag = kActionTagInvalid;
};

// An action with a duration; `update` receives elapsed / duration clamped to [0, 1].
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return m_duration; }
    void setDuration(float d) { m_duration = d; }

protected:
    float m_duration = 0;
};

class ActionInterval : public FiniteTimeAction {
public:
    // A negative duration counts as zero; a zero-duration action completes on its first step.
    bool initWithDuration(float d);
    void startWithTarget(Node* target) override;
    bool isDone() const override;
    // Every step, the first one included, adds its dt to the elapsed time.
    void step(float dt) override;
    float getElapsed() const { return static_cast<float>(m_elapsed); }

protected:
    // Kept in double so that sixty steps of 1/60 s add up to one second.
    double m_elapsed = 0;
    bool m_firstTick = true;
};

// Happens at once, on its first step.
class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return m_done; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;

protected:
    bool m_done = false;
};

// The typed result of clone() or reverse(): null when the action is of another kind.
template <class T>
RefPtr<T> actionCast(const RefPtr<Action>& action) {
    return RefPtr<T>(dynamic_cast<T*>(action.get()));
}

}  // namespace engine
