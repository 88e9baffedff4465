#pragma once
// Interval actions on a node's colour, opacity and visibility.
#include <cstdint>

#include "engine/actions/Action.h"
#include "engine/base/Types.h"

namespace engine {

class TintTo : public ActionInterval {
public:
    static RefPtr<TintTo> create(float duration, std::uint8_t r, std::uint8_t g, std::uint8_t b);
    static RefPtr<TintTo> create(float duration, const Color3B& color);
    bool init(float duration, const Color3B& color);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;

private:
    Color3B m_end, m_start;
};

// Adds signed amounts to each channel of the colour the node had at the start.
class TintBy : public ActionInterval {
public:
    static RefPtr<TintBy> create(float duration, int deltaR, int deltaG, int deltaB);
    bool init(float duration, int deltaR, int deltaG, int deltaB);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;

private:
    int m_deltaR = 0, m_deltaG = 0, m_deltaB = 0;
    Color3B m_start;
};

class FadeTo : public ActionInterval {
public:
    static RefPtr<FadeTo> create(float duration, std::uint8_t opacity);
    bool init(float duration, std::uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;

protected:
    std::uint8_t m_end = 255, m_start = 255;
};

// Fades from the current opacity to 255.
class FadeIn : public FadeTo {
public:
    static RefPtr<FadeIn> create(float duration);
    bool init(float duration) { return FadeTo::init(duration, 255); }
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
};

// Fades from the current opacity to 0.
class FadeOut : public FadeTo {
public:
    static RefPtr<FadeOut> create(float duration);
    bool init(float duration) { return FadeTo::init(duration, 0); }
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
};

// Flips visibility `blinks` times (hidden, then shown, each blink), and ends with the
// visibility the node had at the start.
class Blink : public ActionInterval {
public:
    static RefPtr<Blink> create(float duration, int blinks);
    bool init(float duration, int blinks);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override { return clone(); }

private:
    int m_blinks = 1;
    bool m_originalVisible = true;
};

}  // namespace engine
