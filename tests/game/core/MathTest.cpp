/*
 * Checks mMath's angle, parsing and random helpers against worked values. The table tests use
 * non-fatal checks, so one wrong row does not hide the others. The random test reseeds a generator
 * shared through mMath and therefore restores the default seed last.
 */
#include "core/mMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <vector>

namespace {

TEST(CoreMath, TurnDegrees) {
    // Angles run clockwise from straight up. The offset is taken off before folding: (10,0) lies
    // at 90, and 90 - 270 = -180 folds to 180. Two equal points give 0 whatever the offset.
    const struct {
        engine::Vec2 a, b;
        double offset, degrees;
    } cases[] = {
        {{0, 0}, {0, 10}, 0, 0},     {{0, 0}, {10, 0}, 0, 90},  {{0, 0}, {0, -10}, 0, 180},
        {{0, 0}, {-10, 0}, 0, -90},  {{0, 0}, {10, 10}, 0, 45}, {{0, 0}, {0, 0}, 90, 0},
        {{0, 0}, {10, 0}, 270, 180}, {{5, 5}, {5, 1}, 0, 180},  {{0, 0}, {-10, -10}, 0, -135},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(mMath::getTurnDegree(c.a, c.b, c.offset), c.degrees, 1e-5)
            << c.b.x << "," << c.b.y << " offset " << c.offset;
    EXPECT_NEAR(mMath::getTurnDegree2({0, 0}, {10, 10}), 45, 1e-5);
}

TEST(CoreMath, FoldInto180) {
    // The result range excludes -180 and includes 180. For 1e9 + 90 the remainder modulo 360 is
    // 370 - 360 = 10.
    const struct {
        double in, out;
    } cases[] = {{0, 0},      {180, 180}, {190, -170}, {-90, -90},    {540, 180},
                 {-180, 180}, {360, 0},   {-720, 0},   {1e9 + 90, 10}};
    for (const auto& c : cases) EXPECT_NEAR(mMath::getDegree180(c.in), c.out, 1e-6) << c.in;
    EXPECT_EQ(mMath::getDegree180(std::numeric_limits<double>::infinity()), 0);
}

TEST(CoreMath, TextToNumbers) {
    EXPECT_EQ(mMath::charToInt(""), 0);
    EXPECT_EQ(mMath::charToInt("12abc"), 12);
    EXPECT_EQ(mMath::charToInt("  -7"), -7);
    EXPECT_EQ(mMath::charToInt(nullptr), 0);
    EXPECT_EQ(mMath::charToInt("99999999999"), 2147483647);
    EXPECT_FLOAT_EQ(mMath::charToFloat("0.5"), 0.5f);
    EXPECT_FLOAT_EQ(mMath::charToFloat(""), 0.0f);
    EXPECT_FLOAT_EQ(mMath::charToFloat("nan"), 0.0f);
    EXPECT_TRUE(std::isinf(mMath::charToFloat("1e300")));
}

TEST(CoreMath, RandomStaysBelowItsBoundAndReplaysFromASeed) {
    mMath::seed(42);
    std::vector<int> first;
    for (int i = 0; i < 200; ++i) {
        const int v = mMath::random(7);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 7);
        first.push_back(v);
        EXPECT_EQ(mMath::random(1), 0);
    }
    EXPECT_EQ(mMath::random(0), 0);
    EXPECT_EQ(mMath::random(-5), 0);
    mMath::seed(42);
    std::vector<int> again;
    for (int i = 0; i < 200; ++i) {
        again.push_back(mMath::random(7));
        // Keeps the same interleaving as the first pass, so the replay holds even if a bound of 1
        // uses up a draw.
        mMath::random(1);
    }
    EXPECT_EQ(first, again);
    EXPECT_GT(std::set<int>(first.begin(), first.end()).size(), 5u);
    mMath::seed(mMath::kDefaultSeed);
}

}  // namespace
