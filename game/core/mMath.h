#pragma once
// Small numeric helpers for every subsystem: text to number, the game's one random
// generator, and the heading angles that turn flying things toward their goal.
#include <cstdint>

#include "engine/base/Types.h"

class mMath {
public:
    mMath() = delete;

    // atoi rules: optional white space and sign, leading digits; no digits give 0. Values
    // beyond the int range saturate. A null text gives 0.
    static int charToInt(const char* text);
    // The same with the range of long.
    static long charToLong(const char* text);
    // strtod rules, narrowed to float; no number gives 0.
    static float charToFloat(const char* text);

    // 0 to n - 1 from the game's generator; 0 when n is 0 or less. Everything random in the
    // game draws from here, so seeding it replays a game exactly.
    static int random(int n);
    static void seed(std::uint32_t value);
    // The seed the generator starts from when nobody seeds it.
    static constexpr std::uint32_t kDefaultSeed = 5489u;

    // Heading from a to b in degrees (0 up, 90 right, clockwise positive), minus offset,
    // folded into (-180, 180]. Equal points give 0 with no offset applied.
    static double getTurnDegree(engine::Vec2 a, engine::Vec2 b, double offset);
    static double getTurnDegree2(engine::Vec2 a, engine::Vec2 b);
    // Folds an angle into (-180, 180]; a value that is not finite gives 0.
    static double getDegree180(double angle);
};
