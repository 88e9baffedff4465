/*
 * Wraps an interval action so that it runs on bent time: update passes t through ease and hands
 * the result to the inner action, which is started and stopped together with the wrapper. The
 * curve is a template argument, and both wrapper templates send it to one switch, evaluate. Copies
 * and reverses are made by cloning or reversing the inner action first and wrapping the result, so
 * two eases do not wrap the same inner object. The template bodies live here, which is why the
 * list of instantiations at the end is needed.
 */
#include "engine/actions/EaseActions.h"

#include "engine/actions/Tween.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

// The curve that runs the reversed inner action so that the motion plays backwards.
constexpr EaseCurve mirrorOf(EaseCurve c) {
    // Used as a template argument by both reverse methods, so it must stay constexpr, and a
    // curve's mirror must belong to the same wrapper template. The InOut curves map to themselves.
    // So do In and Out, because ParamEase::reverse inverts their rate instead.
    switch (c) {
        case EaseCurve::SineIn:
            return EaseCurve::SineOut;
        case EaseCurve::SineOut:
            return EaseCurve::SineIn;
        case EaseCurve::ExponentialIn:
            return EaseCurve::ExponentialOut;
        case EaseCurve::ExponentialOut:
            return EaseCurve::ExponentialIn;
        case EaseCurve::ElasticIn:
            return EaseCurve::ElasticOut;
        case EaseCurve::ElasticOut:
            return EaseCurve::ElasticIn;
        case EaseCurve::BackIn:
            return EaseCurve::BackOut;
        case EaseCurve::BackOut:
            return EaseCurve::BackIn;
        case EaseCurve::BounceIn:
            return EaseCurve::BounceOut;
        case EaseCurve::BounceOut:
            return EaseCurve::BounceIn;
        default:
            return c;
    }
}

// Only the rate and elastic curves read param; the others ignore it. Every enumerator has a case,
// so the final return, plain linear progress, serves only values outside the enum.
float evaluate(EaseCurve c, float t, float param) {
    switch (c) {
        case EaseCurve::In:
            return tween::easeIn(t, param);
        case EaseCurve::Out:
            return tween::easeOut(t, param);
        case EaseCurve::InOut:
            return tween::easeInOut(t, param);
        case EaseCurve::SineIn:
            return tween::sineEaseIn(t);
        case EaseCurve::SineOut:
            return tween::sineEaseOut(t);
        case EaseCurve::SineInOut:
            return tween::sineEaseInOut(t);
        case EaseCurve::ExponentialIn:
            return tween::expoEaseIn(t);
        case EaseCurve::ExponentialOut:
            return tween::expoEaseOut(t);
        case EaseCurve::ExponentialInOut:
            return tween::expoEaseInOut(t);
        case EaseCurve::ElasticIn:
            return tween::elasticEaseIn(t, param);
        case EaseCurve::ElasticOut:
            return tween::elasticEaseOut(t, param);
        case EaseCurve::ElasticInOut:
            return tween::elasticEaseInOut(t, param);
        case EaseCurve::BackIn:
            return tween::backEaseIn(t);
        case EaseCurve::BackOut:
            return tween::backEaseOut(t);
        case EaseCurve::BackInOut:
            return tween::backEaseInOut(t);
        case EaseCurve::BounceIn:
            return tween::bounceEaseIn(t);
        case EaseCurve::BounceOut:
            return tween::bounceEaseOut(t);
        case EaseCurve::BounceInOut:
            return tween::bounceEaseInOut(t);
    }
    return t;
}

// The callers test the result for null and then return null themselves, so an inner action that
// yields no reverse gives an ease without one.
RefPtr<ActionInterval> reversedInner(const RefPtr<ActionInterval>& inner) {
    return inner ? actionCast<ActionInterval>(inner->reverse()) : nullptr;
}

RefPtr<ActionInterval> clonedInner(const RefPtr<ActionInterval>& inner) {
    return inner ? actionCast<ActionInterval>(inner->clone()) : nullptr;
}

}  // namespace

// Takes over the inner duration so that both cover the same time. A null inner fails here because
// startWithTarget, stop and update use m_inner without checking it.
bool ActionEase::initWithAction(ActionInterval* inner) {
    if (!inner) {
        log("ActionEase: no action to ease");
        return false;
    }
    initWithDuration(inner->getDuration());
    m_inner = inner;
    return true;
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The inner action needs its own start to record the target and its starting values before the
    // first update reaches it.
    m_inner->startWithTarget(target);
}

void ActionEase::stop() {
    // Stops in the opposite order to the start: inner first, then the wrapper.
    m_inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // The inner update is called directly, so this ease alone sets its progress. Back and elastic
    // curves can leave 0..1, and the inner action has to cope with such values.
    m_inner->update(ease(t));
}

template <EaseCurve C>
RefPtr<CurveEase<C>> CurveEase<C>::create(ActionInterval* action) {
    return makeRef<CurveEase>(action);
}

template <EaseCurve C>
float CurveEase<C>::ease(float t) const {
    // The 0 is a filler, as none of the curves instantiated for CurveEase reads the parameter.
    return evaluate(C, t, 0);
}

template <EaseCurve C>
RefPtr<Action> CurveEase<C>::clone() const {
    RefPtr<ActionInterval> inner = clonedInner(m_inner);
    return inner ? RefPtr<Action>(CurveEase<C>::create(inner)) : nullptr;
}

template <EaseCurve C>
RefPtr<Action> CurveEase<C>::reverse() const {
    RefPtr<ActionInterval> inner = reversedInner(m_inner);
    return inner ? RefPtr<Action>(CurveEase<mirrorOf(C)>::create(inner)) : nullptr;
}

template <EaseCurve C>
RefPtr<ParamEase<C>> ParamEase<C>::create(ActionInterval* action, float param) {
    return makeRef<ParamEase>(action, param);
}

template <EaseCurve C>
bool ParamEase<C>::init(ActionInterval* action, float param) {
    m_param = param;
    return initWithAction(action);
}

template <EaseCurve C>
float ParamEase<C>::ease(float t) const {
    return evaluate(C, t, m_param);
}

template <EaseCurve C>
RefPtr<Action> ParamEase<C>::clone() const {
    RefPtr<ActionInterval> inner = clonedInner(m_inner);
    // Passes the current m_param, so a rate or period changed by a setter carries over to the
    // copy.
    return inner ? RefPtr<Action>(ParamEase<C>::create(inner, m_param)) : nullptr;
}

template <EaseCurve C>
RefPtr<Action> ParamEase<C>::reverse() const {
    RefPtr<ActionInterval> inner = reversedInner(m_inner);
    if (!inner) return nullptr;
    // The one-sided rate curves run backwards with the inverse rate.
    const bool oneSidedRate = C == EaseCurve::In || C == EaseCurve::Out;
    // EaseIn with rate 2 reverses to EaseIn with rate 0.5. A rate of 0 is kept to avoid dividing
    // by zero. EaseInOut keeps its rate, and an elastic period of 0.3 stays 0.3 while ElasticIn
    // becomes ElasticOut.
    const float param = oneSidedRate && m_param != 0 ? 1 / m_param : m_param;
    return ParamEase<mirrorOf(C)>::create(inner, param);
}

// The header declares these same instantiations extern, so a new curve needs a line in both lists,
// or its users will not link. Its mirror must be listed too, since reverse creates it.
template class CurveEase<EaseCurve::SineIn>;
template class CurveEase<EaseCurve::SineOut>;
template class CurveEase<EaseCurve::SineInOut>;
template class CurveEase<EaseCurve::ExponentialIn>;
template class CurveEase<EaseCurve::ExponentialOut>;
template class CurveEase<EaseCurve::ExponentialInOut>;
template class CurveEase<EaseCurve::BackIn>;
template class CurveEase<EaseCurve::BackOut>;
template class CurveEase<EaseCurve::BackInOut>;
template class CurveEase<EaseCurve::BounceIn>;
template class CurveEase<EaseCurve::BounceOut>;
template class CurveEase<EaseCurve::BounceInOut>;
template class ParamEase<EaseCurve::In>;
template class ParamEase<EaseCurve::Out>;
template class ParamEase<EaseCurve::InOut>;
template class ParamEase<EaseCurve::ElasticIn>;
template class ParamEase<EaseCurve::ElasticOut>;
template class ParamEase<EaseCurve::ElasticInOut>;

}  // namespace engine
