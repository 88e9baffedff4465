/*
 * Drives a node's colour, opacity and visibility from normalised time t. Each action stores its
 * settings in init, samples the node's current value in startWithTarget, and lets update compute
 * the new value from that sample and t. Nothing accumulates between steps, but startWithTarget
 * must run before update. The clones and reverses are built from the settings alone and take their
 * own sample when they start.
 */
#include "engine/actions/ColorActions.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

// Rounded and clamped: easing may overshoot past either end of the byte range.
std::uint8_t toByte(float v) {
    // The clamp must come before the cast: 300 would otherwise wrap to 44 as a byte.
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f)));
}

// Blends from a to b. A t outside 0..1 extrapolates, and the byte range then cuts the result: from
// 200 to 250, t = 1.5 gives 275, stored as 255.
std::uint8_t mixByte(std::uint8_t a, std::uint8_t b, float t) {
    if (t == 1.0f) return b;
    return toByte(std::lerp(static_cast<float>(a), static_cast<float>(b), t));
}

// The clamp applies to the sum, not to delta: 200 with delta 100 gives 250 at t = 0.5 and 255 at t
// = 1.
std::uint8_t addByte(std::uint8_t a, int delta, float t) {
    return toByte(static_cast<float>(a) + static_cast<float>(delta) * t);
}

}  // namespace

// --- TintTo / TintBy -------------------------------------------------------------------

RefPtr<TintTo> TintTo::create(float duration, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return makeRef<TintTo>(duration, Color3B{r, g, b});
}
RefPtr<TintTo> TintTo::create(float duration, const Color3B& color) {
    return makeRef<TintTo>(duration, color);
}
bool TintTo::init(float duration, const Color3B& color) {
    m_end = color;
    return initWithDuration(duration);
}
void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getColor();
}
void TintTo::update(float t) {
    if (!m_target) return;
    m_target->setColor({mixByte(m_start.r, m_end.r, t), mixByte(m_start.g, m_end.g, t),
                        mixByte(m_start.b, m_end.b, t)});
}
RefPtr<Action> TintTo::clone() const {
    return create(m_duration, m_end);
}

RefPtr<TintBy> TintBy::create(float duration, int deltaR, int deltaG, int deltaB) {
    return makeRef<TintBy>(duration, deltaR, deltaG, deltaB);
}
bool TintBy::init(float duration, int deltaR, int deltaG, int deltaB) {
    m_deltaR = deltaR;
    m_deltaG = deltaG;
    m_deltaB = deltaB;
    return initWithDuration(duration);
}
void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getColor();
}
void TintBy::update(float t) {
    if (!m_target) return;
    m_target->setColor({addByte(m_start.r, m_deltaR, t), addByte(m_start.g, m_deltaG, t),
                        addByte(m_start.b, m_deltaB, t)});
}
RefPtr<Action> TintBy::clone() const {
    return create(m_duration, m_deltaR, m_deltaG, m_deltaB);
}
// The negated deltas apply to the colour found when the reverse starts, so a channel that was
// clamped does not come back to its old value: 200 + 100 stops at 255, then 255 - 100 is 155.
RefPtr<Action> TintBy::reverse() const {
    return create(m_duration, -m_deltaR, -m_deltaG, -m_deltaB);
}

// --- FadeTo / FadeIn / FadeOut ---------------------------------------------------------

RefPtr<FadeTo> FadeTo::create(float duration, std::uint8_t opacity) {
    return makeRef<FadeTo>(duration, opacity);
}
bool FadeTo::init(float duration, std::uint8_t opacity) {
    m_end = opacity;
    return initWithDuration(duration);
}
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getOpacity();
}
void FadeTo::update(float t) {
    if (m_target) m_target->setOpacity(mixByte(m_start, m_end, t));
}
RefPtr<Action> FadeTo::clone() const {
    return create(m_duration, m_end);
}

RefPtr<FadeIn> FadeIn::create(float duration) {
    return makeRef<FadeIn>(duration);
}
// Overridden so that the copy is still a FadeIn and keeps its reverse.
RefPtr<Action> FadeIn::clone() const {
    return create(m_duration);
}
RefPtr<Action> FadeIn::reverse() const {
    return FadeOut::create(m_duration);
}

RefPtr<FadeOut> FadeOut::create(float duration) {
    return makeRef<FadeOut>(duration);
}
RefPtr<Action> FadeOut::clone() const {
    return create(m_duration);
}
RefPtr<Action> FadeOut::reverse() const {
    return FadeIn::create(m_duration);
}

// --- Blink -----------------------------------------------------------------------------

RefPtr<Blink> Blink::create(float duration, int blinks) {
    return makeRef<Blink>(duration, blinks);
}
bool Blink::init(float duration, int blinks) {
    // With zero blinks the phase in update would stay 0 and keep the node flipped until the end.
    if (blinks < 1) {
        log("Blink::create: %d blinks, one used", blinks);
        blinks = 1;
    }
    m_blinks = blinks;
    return initWithDuration(duration);
}
void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_originalVisible = target->isVisible();
}
void Blink::update(float t) {
    if (!m_target) return;
    // The ends need their own case: at t = 1 the phase below wraps to 0, which counts as flipped.
    if (t >= 1.0f || t <= 0.0f) {
        m_target->setVisible(m_originalVisible);
        return;
    }
    // Each blink: the first half of its slice hidden, the second half shown.
    float phase = std::fmod(t * static_cast<float>(m_blinks), 1.0f);
    // With 2 blinks, t = 0.1 gives phase 0.2 (flipped) and t = 0.3 gives 0.6 (original). The flip
    // is relative, so a node that began hidden is shown in the first half.
    bool flipped = phase < 0.5f;
    m_target->setVisible(flipped ? !m_originalVisible : m_originalVisible);
}
RefPtr<Action> Blink::clone() const {
    return create(m_duration, m_blinks);
}

}  // namespace engine
