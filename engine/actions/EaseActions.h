#pragma once
// Easing wrappers: an ease runs an inner interval action over the same duration and feeds
// it eased progress (see Tween.h for the curves). Kinds:
//   EaseIn, EaseOut, EaseInOut                     (rate; create(action, rate))
//   EaseSineIn/Out/InOut, EaseExponentialIn/Out/InOut, EaseBackIn/Out/InOut,
//   EaseBounceIn/Out/InOut                         (create(action))
//   EaseElasticIn/Out/InOut                        (period; create(action, period = 0.3))
#include "engine/actions/Action.h"

namespace engine {

class ActionEase : public ActionInterval {
public:
    bool initWithAction(ActionInterval* inner);
    ActionInterval* getInnerAction() const { return m_inner.get(); }
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    // The eased progress for normalised time t.
    virtual float ease(float t) const = 0;

protected:
    RefPtr<ActionInterval> m_inner;
};

enum class EaseCurve {
    In,
    Out,
    InOut,
    SineIn,
    SineOut,
    SineInOut,
    ExponentialIn,
    ExponentialOut,
    ExponentialInOut,
    ElasticIn,
    ElasticOut,
    ElasticInOut,
    BackIn,
    BackOut,
    BackInOut,
    BounceIn,
    BounceOut,
    BounceInOut,
};

// An ease whose curve takes no parameter.
template <EaseCurve C>
class CurveEase final : public ActionEase {
public:
    static RefPtr<CurveEase> create(ActionInterval* action);
    bool init(ActionInterval* action) { return initWithAction(action); }
    float ease(float t) const override;
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
};

// An ease whose curve takes one parameter: the rate of EaseIn/Out/InOut, the period of
// the elastic curves.
template <EaseCurve C>
class ParamEase final : public ActionEase {
public:
    // The usual elastic period; a rate of 1 is no easing at all.
    static constexpr float kDefaultParam =
        C == EaseCurve::ElasticIn || C == EaseCurve::ElasticOut || C == EaseCurve::ElasticInOut
            ? 0.3f
            : 1.0f;
    static RefPtr<ParamEase> create(ActionInterval* action, float param = kDefaultParam);
    bool init(ActionInterval* action, float param);
    float ease(float t) const override;
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
    float getRate() const { return m_param; }
    float getPeriod() const { return m_param; }
    void setRate(float r) { m_param = r; }
    void setPeriod(float p) { m_param = p; }

private:
    float m_param = kDefaultParam;
};

using EaseIn = ParamEase<EaseCurve::In>;
using EaseOut = ParamEase<EaseCurve::Out>;
using EaseInOut = ParamEase<EaseCurve::InOut>;
using EaseSineIn = CurveEase<EaseCurve::SineIn>;
using EaseSineOut = CurveEase<EaseCurve::SineOut>;
using EaseSineInOut = CurveEase<EaseCurve::SineInOut>;
using EaseExponentialIn = CurveEase<EaseCurve::ExponentialIn>;
using EaseExponentialOut = CurveEase<EaseCurve::ExponentialOut>;
using EaseExponentialInOut = CurveEase<EaseCurve::ExponentialInOut>;
using EaseElasticIn = ParamEase<EaseCurve::ElasticIn>;
using EaseElasticOut = ParamEase<EaseCurve::ElasticOut>;
using EaseElasticInOut = ParamEase<EaseCurve::ElasticInOut>;
using EaseBackIn = CurveEase<EaseCurve::BackIn>;
using EaseBackOut = CurveEase<EaseCurve::BackOut>;
using EaseBackInOut = CurveEase<EaseCurve::BackInOut>;
using EaseBounceIn = CurveEase<EaseCurve::BounceIn>;
using EaseBounceOut = CurveEase<EaseCurve::BounceOut>;
using EaseBounceInOut = CurveEase<EaseCurve::BounceInOut>;

extern template class CurveEase<EaseCurve::SineIn>;
extern template class CurveEase<EaseCurve::SineOut>;
extern template class CurveEase<EaseCurve::SineInOut>;
extern template class CurveEase<EaseCurve::ExponentialIn>;
extern template class CurveEase<EaseCurve::ExponentialOut>;
extern template class CurveEase<EaseCurve::ExponentialInOut>;
extern template class CurveEase<EaseCurve::BackIn>;
extern template class CurveEase<EaseCurve::BackOut>;
extern template class CurveEase<EaseCurve::BackInOut>;
extern template class CurveEase<EaseCurve::BounceIn>;
extern template class CurveEase<EaseCurve::BounceOut>;
extern template class CurveEase<EaseCurve::BounceInOut>;
extern template class ParamEase<EaseCurve::In>;
extern template class ParamEase<EaseCurve::Out>;
extern template class ParamEase<EaseCurve::InOut>;
extern template class ParamEase<EaseCurve::ElasticIn>;
extern template class ParamEase<EaseCurve::ElasticOut>;
extern template class ParamEase<EaseCurve::ElasticInOut>;

}  // namespace engine
