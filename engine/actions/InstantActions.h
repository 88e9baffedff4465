#pragma once
// Actions that happen at once: visibility, placement, removal and callbacks. Each acts in
// update(), so a sequence fires it exactly once, when its turn comes.
#include <functional>

#include "engine/actions/Action.h"
#include "engine/base/Types.h"

namespace engine {

class Show : public ActionInstant {
public:
    static RefPtr<Show> create();
    bool init() { return true; }
    void update(float t) override;
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
};

class Hide : public ActionInstant {
public:
    static RefPtr<Hide> create();
    bool init() { return true; }
    void update(float t) override;
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
};

class ToggleVisibility : public ActionInstant {
public:
    static RefPtr<ToggleVisibility> create();
    bool init() { return true; }
    void update(float t) override;
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override { return clone(); }
};

// Removes the target from its parent with cleanup (its actions stop, this one included).
class RemoveSelf : public ActionInstant {
public:
    static RefPtr<RemoveSelf> create();
    bool init() { return true; }
    void update(float t) override;
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override { return clone(); }
};

class Place : public ActionInstant {
public:
    static RefPtr<Place> create(Vec2 position);
    bool init(Vec2 position);
    void update(float t) override;
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override { return clone(); }

private:
    Vec2 m_position;
};

// Calls a function. The function may stop any action or remove the node.
class CallFunc : public ActionInstant {
public:
    static RefPtr<CallFunc> create(std::function<void()> fn);
    bool init(std::function<void()> fn);
    void update(float t) override;
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override { return clone(); }

private:
    std::function<void()> m_fn;
};

// Calls a function with the node it runs on.
class CallFuncN : public ActionInstant {
public:
    static RefPtr<CallFuncN> create(std::function<void(Node*)> fn);
    bool init(std::function<void(Node*)> fn);
    void update(float t) override;
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override { return clone(); }

private:
    std::function<void(Node*)> m_fn;
};

}  // namespace engine
