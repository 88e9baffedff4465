#pragma once
// Interval actions on a node's transform: position, scale, rotation, skew and jumps, plus
// the plain delay. "To" kinds go from the value at the start to an absolute value and end
// exactly on it; "By" kinds add to the value the node had when they started. Moves and
// jumps "By" stack: several running at once on one node add up.
#include "engine/actions/Action.h"
#include "engine/base/Types.h"

namespace engine {

class DelayTime : public ActionInterval {
public:
    static RefPtr<DelayTime> create(float duration);
    bool init(float duration) { return initWithDuration(duration); }
    void update(float /*t*/) override {}
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override { return clone(); }
};

class MoveBy : public ActionInterval {
public:
    static RefPtr<MoveBy> create(float duration, Vec2 delta);
    bool init(float duration, Vec2 delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;

private:
    Vec2 m_delta, m_start, m_previous;
};

class MoveTo : public ActionInterval {
public:
    static RefPtr<MoveTo> create(float duration, Vec2 position);
    bool init(float duration, Vec2 position);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;

private:
    Vec2 m_end, m_start;
};

class ScaleTo : public ActionInterval {
public:
    static RefPtr<ScaleTo> create(float duration, float scale);
    static RefPtr<ScaleTo> create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;

private:
    float m_endX = 1, m_endY = 1, m_startX = 1, m_startY = 1;
};

// Multiplies the scale the node had at the start.
class ScaleBy : public ActionInterval {
public:
    static RefPtr<ScaleBy> create(float duration, float factor);
    static RefPtr<ScaleBy> create(float duration, float factorX, float factorY);
    bool init(float duration, float factorX, float factorY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;
    // Null when a factor is 0 (nothing undoes a collapse to zero).
    RefPtr<Action> reverse() const override;

private:
    float m_byX = 1, m_byY = 1, m_startX = 1, m_startY = 1;
};

// Turns the shorter way round to the angle (degrees, clockwise).
class RotateTo : public ActionInterval {
public:
    static RefPtr<RotateTo> create(float duration, float degrees);
    bool init(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;

private:
    float m_angle = 0, m_start = 0, m_end = 0;
};

class RotateBy : public ActionInterval {
public:
    static RefPtr<RotateBy> create(float duration, float degrees);
    bool init(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;

private:
    float m_angle = 0, m_start = 0;
};

class SkewTo : public ActionInterval {
public:
    static RefPtr<SkewTo> create(float duration, float skewX, float skewY);
    bool init(float duration, float skewX, float skewY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;

private:
    float m_endX = 0, m_endY = 0, m_startX = 0, m_startY = 0;
};

class SkewBy : public ActionInterval {
public:
    static RefPtr<SkewBy> create(float duration, float deltaX, float deltaY);
    bool init(float duration, float deltaX, float deltaY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;

private:
    float m_deltaX = 0, m_deltaY = 0, m_startX = 0, m_startY = 0;
};

// Hops `jumps` times along a straight line, each hop `height` high.
class JumpBy : public ActionInterval {
public:
    static RefPtr<JumpBy> create(float duration, Vec2 delta, float height, int jumps);
    bool init(float duration, Vec2 delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;

private:
    Vec2 m_delta, m_start, m_previous;
    float m_height = 0;
    int m_jumps = 1;
};

class JumpTo : public ActionInterval {
public:
    static RefPtr<JumpTo> create(float duration, Vec2 position, float height, int jumps);
    bool init(float duration, Vec2 position, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;

private:
    Vec2 m_end, m_start;
    float m_height = 0;
    int m_jumps = 1;
};

}  // namespace engine
