#pragma once
// Base classes of timed actions. An action runs on one target node; the action manager
// steps it every frame with the (time-scaled) dt.
#include "engine/base/Ref.h"

namespace engine {

class Node;

inline constexpr int kActionTagInvalid = -1;

class Action : public Ref {
public:
    // Called when the action starts on a target (again for every repeat).
    virtual void startWithTarget(Node* target);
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
    bool initWithDuration(float d);
    void startWithTarget(Node* target) override;
    bool isDone() const override;
    void step(float dt) override;
    float getElapsed() const { return m_elapsed; }

protected:
    float m_elapsed = 0;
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

}  // namespace engine
