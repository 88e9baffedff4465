// Easing curves: exact endpoints for every family, the in/out mirror relation, and the
// shapes the game relies on (elastic overshoot, back undershoot, bounce within range).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/actions/Tween.h"

namespace engine::tween {
namespace {

using F = std::function<float(float)>;
// Binds the second argument, such as an exponent rate or an elastic period, so that two-argument
// curves fit the same one-argument shape as the plain ones. Both captures are copies, so the
// returned function outlives the call.
F withParam(float (*g)(float, float), float p) {
    return [g, p](float t) { return g(t, p); };
}

// One row of the endpoint suite. The name becomes the test's suffix through the lambda at the end
// of the instantiation, so it must be unique and hold no spaces or punctuation.
struct Curve {
    std::string name;
    F f;
};

class EaseCurveTest : public ::testing::TestWithParam<Curve> {};

TEST_P(EaseCurveTest, EndpointsAreExactAndTheCurveApproachesThem) {
    const Curve& c = GetParam();
    EXPECT_EQ(c.f(0.0f), 0.0f);
    // Compared exactly because a bare formula can miss the end: the elastic-out one below gives 1
    // + 2^-10, about 1.00098, at t = 1.
    EXPECT_EQ(c.f(1.0f), 1.0f);
    EXPECT_NEAR(c.f(1e-4f), 0.0f, 2e-3);
    // A step of 1e-4 inside the end may still carry that 0.00098, so the tolerance is 2e-3; a
    // larger jump beside the endpoint fails.
    EXPECT_NEAR(c.f(1 - 1e-4f), 1.0f, 2e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Families, EaseCurveTest,
    ::testing::Values(Curve{"In", withParam(easeIn, 2.5f)}, Curve{"Out", withParam(easeOut, 0.5f)},
                      Curve{"InOut", withParam(easeInOut, 3)}, Curve{"SineIn", sineEaseIn},
                      Curve{"SineOut", sineEaseOut}, Curve{"SineInOut", sineEaseInOut},
                      Curve{"ExpoIn", expoEaseIn}, Curve{"ExpoOut", expoEaseOut},
                      Curve{"ExpoInOut", expoEaseInOut},
                      Curve{"ElasticIn", withParam(elasticEaseIn, 0.4f)},
                      Curve{"ElasticOut", withParam(elasticEaseOut, 0.4f)},
                      Curve{"ElasticInOut", withParam(elasticEaseInOut, 0.45f)},
                      Curve{"BackIn", backEaseIn}, Curve{"BackOut", backEaseOut},
                      Curve{"BackInOut", backEaseInOut}, Curve{"BounceIn", bounceEaseIn},
                      Curve{"BounceOut", bounceEaseOut}, Curve{"BounceInOut", bounceEaseInOut}),
    [](const ::testing::TestParamInfo<Curve>& info) { return info.param.name; });

// f(t) = 1 - g(1 - t): an in curve is its out curve played backwards; an in-out curve is
// its own mirror.
struct MirrorPair {
    std::string name;
    // A curve that mirrors itself is listed as both f and g.
    F f, g;
};

class EaseMirrorTest : public ::testing::TestWithParam<MirrorPair> {};

TEST_P(EaseMirrorTest, MirrorsItsCounterpart) {
    const MirrorPair& c = GetParam();
    for (float t : {0.1f, 0.25f, 0.5f, 0.7f, 0.93f}) {
        // At t = 0.25 this compares f(0.25) with 1 - g(0.75). For a self-mirrored curve, t = 0.5
        // forces the value 0.5.
        EXPECT_NEAR(c.f(t), 1 - c.g(1 - t), 1e-5) << t;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, EaseMirrorTest,
    ::testing::Values(MirrorPair{"InOut", withParam(easeInOut, 3), withParam(easeInOut, 3)},
                      MirrorPair{"Sine", sineEaseIn, sineEaseOut},
                      MirrorPair{"SineInOut", sineEaseInOut, sineEaseInOut},
                      MirrorPair{"Expo", expoEaseIn, expoEaseOut},
                      MirrorPair{"ExpoInOut", expoEaseInOut, expoEaseInOut},
                      MirrorPair{"Elastic", withParam(elasticEaseIn, 0.4f),
                                 withParam(elasticEaseOut, 0.4f)},
                      MirrorPair{"ElasticInOut", withParam(elasticEaseInOut, 0.45f),
                                 withParam(elasticEaseInOut, 0.45f)},
                      MirrorPair{"Back", backEaseIn, backEaseOut},
                      MirrorPair{"BackInOut", backEaseInOut, backEaseInOut},
                      MirrorPair{"Bounce", bounceEaseIn, bounceEaseOut},
                      MirrorPair{"BounceInOut", bounceEaseInOut, bounceEaseInOut}),
    [](const ::testing::TestParamInfo<MirrorPair>& info) { return info.param.name; });

TEST(EaseShapes, MatchTheirFormulas) {
    // Elastic out, p = 0.4: 2^(-10t) * sin((t - p/4) * 2pi / p) + 1.
    for (float t : {0.05f, 0.2f, 0.37f, 0.8f}) {
        // Worked out in double, so the reference's own rounding stays far below the 1e-6
        // tolerance. The 0.1 is p/4.
        const double expected =
            std::pow(2.0, -10.0 * t) * std::sin((t - 0.1) * 2 * 3.14159265358979 / 0.4) + 1;
        EXPECT_NEAR(elasticEaseOut(t, 0.4f), expected, 1e-6) << t;
    }
    // At t = 0.2 the formula gives 2^-2 * sin(pi/2) + 1 = 1.25, a clear overshoot.
    EXPECT_GT(elasticEaseOut(0.2f, 0.4f), 1.2f);
    EXPECT_NEAR(easeOut(0.5f, 0.5f), 0.25f, 1e-7);  // rate 0.5 out is u^2
    EXPECT_NEAR(easeIn(0.5f, 2), 0.25f, 1e-7);
    // The dip below 0 at 0.3 and the overshoot above 1 at 0.7 are the same fact seen through the
    // mirror relation.
    EXPECT_LT(backEaseIn(0.3f), 0.0f);
    EXPECT_GT(backEaseOut(0.7f), 1.0f);
    EXPECT_NEAR(sineEaseInOut(0.5f), 0.5f, 1e-7);
    // Steps of 0.01 with both ends included.
    for (int i = 0; i <= 100; ++i) {
        const float b = bounceEaseOut(i / 100.0f);
        EXPECT_GE(b, 0.0f);
        EXPECT_LE(b, 1.0f);
    }
    // 1/2.75 is about 0.3636 and falls between the samples 0.36 and 0.37, so the loop above does
    // not hit this peak.
    EXPECT_NEAR(bounceEaseOut(1 / 2.75f), 1.0f, 1e-6);  // the first landing
}

}  // namespace
}  // namespace engine::tween
