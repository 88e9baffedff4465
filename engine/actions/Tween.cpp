/*
 * Computes eased progress from normalised time with stateless functions. Each public curve hands
 * its formula to pinned, which returns 0 and 1 untouched and evaluates other times in double
 * before narrowing to float. The in-out curves join two half-size pieces that meet at 0.5. Back
 * and elastic results leave 0..1 on the way, so callers must cope with overshoot.
 */
#include "engine/actions/Tween.h"

#include <cmath>
#include <numbers>

namespace engine::tween {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kBackOvershoot = 1.70158;
// The in-out back curve overshoots by the same share of its half as the one-sided curves.
constexpr double kBackOvershootInOut = kBackOvershoot * 1.525;
constexpr double kDefaultPeriod = 0.3;

// The formulas are evaluated in double; the endpoints are pinned so that rounding (a cosine
// of pi/2 that is not quite 0, a power of two that is not quite 1) never shows at the ends.
template <class F>
float pinned(float t, F curve) {
    if (t == 0.0f || t == 1.0f) return t;
    return static_cast<float>(curve(static_cast<double>(t)));
}

double positivePeriod(float period) {
    // The elastic curves divide by the period, so zero must not get through. A NaN fails the
    // comparison as well and gets the default.
    return period > 0 ? period : kDefaultPeriod;
}

// Four parabolas of equal curvature, each touching 1 where it meets the next. The first reaches 1
// at t = 1 / 2.75, since 2.75 squared is k. The later ones are centred on the subtracted time and
// dip to the added constant: 0.75, 0.9375, then 0.984375.
double bounceOut(double t) {
    constexpr double k = 7.5625;
    if (t < 1 / 2.75) return k * t * t;
    if (t < 2 / 2.75) {
        t -= 1.5 / 2.75;
        return k * t * t + 0.75;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return k * t * t + 0.9375;
    }
    t -= 2.625 / 2.75;
    return k * t * t + 0.984375;
}

// Negative while t < s / (s + 1), which makes the backward pull, and 1 at t = 1 for any s. With s
// = 1.70158, t = 0.5 gives about -0.088.
double backIn(double t, double s) {
    return t * t * ((s + 1) * t - s);
}

}  // namespace

float easeIn(float t, float rate) {
    return pinned(t, [rate](double u) { return std::pow(u, static_cast<double>(rate)); });
}

float easeOut(float t, float rate) {
    // The exponent below is 1 / rate, so a rate of 0 falls back to linear. The curve is the
    // inverse of easeIn, not its mirror image: rate 2 turns 0.25 into 0.5.
    if (rate == 0) return t;
    return pinned(t, [rate](double u) { return std::pow(u, 1.0 / rate); });
}

float easeInOut(float t, float rate) {
    return pinned(t, [rate](double u) {
        u *= 2;
        if (u < 1) return 0.5 * std::pow(u, static_cast<double>(rate));
        // The second half mirrors the first. With rate 2, t = 0.75 gives u = 1.5 and 1 - 0.5 *
        // 0.25 = 0.875.
        return 1.0 - 0.5 * std::pow(2 - u, static_cast<double>(rate));
    });
}

float sineEaseIn(float t) {
    return pinned(t, [](double u) { return 1 - std::cos(u * kPi / 2); });
}

float sineEaseOut(float t) {
    return pinned(t, [](double u) { return std::sin(u * kPi / 2); });
}

float sineEaseInOut(float t) {
    return pinned(t, [](double u) { return -0.5 * (std::cos(kPi * u) - 1); });
}

float expoEaseIn(float t) {
    // Near t = 0 this tends to 2^-10, about 0.001, not 0, so there is a tiny step after the pinned
    // start.
    return pinned(t, [](double u) { return std::pow(2.0, 10 * (u - 1)); });
}

float expoEaseOut(float t) {
    return pinned(t, [](double u) { return 1 - std::pow(2.0, -10 * u); });
}

float expoEaseInOut(float t) {
    return pinned(t, [](double u) {
        u *= 2;
        if (u < 1) return 0.5 * std::pow(2.0, 10 * (u - 1));
        return 0.5 * (2 - std::pow(2.0, -10 * (u - 1)));
    });
}

float elasticEaseIn(float t, float period) {
    const double p = positivePeriod(period);
    return pinned(t, [p](double u) {
        // Shifted to -1..0, so the swing grows towards the end. At 0 the sine is -1 and the result
        // is 1.
        u -= 1;
        return -std::pow(2.0, 10 * u) * std::sin((u - p / 4) * 2 * kPi / p);
    });
}

float elasticEaseOut(float t, float period) {
    const double p = positivePeriod(period);
    return pinned(t, [p](double u) {
        return std::pow(2.0, -10 * u) * std::sin((u - p / 4) * 2 * kPi / p) + 1;
    });
}

float elasticEaseInOut(float t, float period) {
    const double p = positivePeriod(period);
    return pinned(t, [p](double u) {
        // Shifted to -1..1. The wave is -1 at 0, so both branches meet at 0.5.
        u = u * 2 - 1;
        const double wave = std::sin((u - p / 4) * 2 * kPi / p);
        if (u < 0) return -0.5 * std::pow(2.0, 10 * u) * wave;
        return 0.5 * std::pow(2.0, -10 * u) * wave + 1;
    });
}

float backEaseIn(float t) {
    return pinned(t, [](double u) { return backIn(u, kBackOvershoot); });
}

float backEaseOut(float t) {
    return pinned(t, [](double u) { return 1 - backIn(1 - u, kBackOvershoot); });
}

float backEaseInOut(float t) {
    return pinned(t, [](double u) {
        u *= 2;
        if (u < 1) return backIn(u, kBackOvershootInOut) / 2;
        return 1 - backIn(2 - u, kBackOvershootInOut) / 2;
    });
}

float bounceEaseIn(float t) {
    return pinned(t, [](double u) { return 1 - bounceOut(1 - u); });
}

float bounceEaseOut(float t) {
    return pinned(t, [](double u) { return bounceOut(u); });
}

float bounceEaseInOut(float t) {
    return pinned(t, [](double u) {
        if (u < 0.5) return (1 - bounceOut(1 - 2 * u)) / 2;
        return bounceOut(2 * u - 1) / 2 + 0.5;
    });
}

}  // namespace engine::tween
