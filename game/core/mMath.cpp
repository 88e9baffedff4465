#include "core/mMath.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <random>

namespace {

std::mt19937& generator() {
    static std::mt19937 engine(mMath::kDefaultSeed);
    return engine;
}

}  // namespace

int mMath::charToInt(const char* text) {
    const long value = charToLong(text);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

long mMath::charToLong(const char* text) {
    if (text == nullptr) return 0;
    // strtol saturates at the range of long, where atol would be undefined.
    return std::strtol(text, nullptr, 10);
}

float mMath::charToFloat(const char* text) {
    if (text == nullptr) return 0.0f;
    const double value = std::strtod(text, nullptr);
    // Narrowing a double beyond the float range is undefined, so saturate first.
    if (std::isnan(value)) return 0.0f;
    if (value > FLT_MAX) return HUGE_VALF;
    if (value < -FLT_MAX) return -HUGE_VALF;
    return static_cast<float>(value);
}

int mMath::random(int n) {
    if (n <= 0) return 0;
    return static_cast<int>(generator()() % static_cast<std::uint32_t>(n));
}

void mMath::seed(std::uint32_t value) {
    generator().seed(value);
}

double mMath::getTurnDegree(engine::Vec2 a, engine::Vec2 b, double offset) {
    if (a.x == b.x && a.y == b.y) return 0.0;
    double heading;
    if (a.x == b.x) {
        heading = a.y > b.y ? 180.0 : 0.0;
    } else {
        const float dy = b.y - a.y;
        const float dx = b.x - a.x;
        heading =
            -std::atan2(static_cast<double>(dy), static_cast<double>(dx)) * 180.0 / 3.1415926 +
            90.0;
    }
    return getDegree180(heading - offset);
}

double mMath::getTurnDegree2(engine::Vec2 a, engine::Vec2 b) {
    return getTurnDegree(a, b, 0.0);
}

double mMath::getDegree180(double angle) {
    if (!std::isfinite(angle)) return 0.0;
    // The same as adding or taking 360 until the angle lies in (0, 360], without a loop
    // whose length depends on the input.
    double x = std::fmod(angle, 360.0);
    if (x <= 0.0) x += 360.0;
    return x > 180.0 ? x - 360.0 : x;
}
