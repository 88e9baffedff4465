// The shape of a projectile's curved flight: heading, bulge side, cap and duration.
#include <gtest/gtest.h>

#include "board/mBullet.h"
#include "core/mData.h"

namespace {

struct FlightCase {
    const char* name;
    engine::Vec2 start, end;
    float heading;
    engine::Vec2 control;  // with the full bulge
    float duration;
};

class BulletFlightTest : public ::testing::TestWithParam<FlightCase> {
protected:
    void SetUp() override { mData::m_WIDTH = 640; }
};

TEST_P(BulletFlightTest, ControlPointLiesLeftOfTheLineOfFlight) {
    const FlightCase& c = GetParam();
    const mBullet::Flight f = mBullet::planCurvedFlight(c.start, c.end, 1.0f);
    EXPECT_NEAR(f.heading, c.heading, 1e-4);
    EXPECT_NEAR(f.control.x, c.control.x, 1e-3);
    EXPECT_NEAR(f.control.y, c.control.y, 1e-3);
    EXPECT_NEAR(f.duration, c.duration, 1e-4);
    EXPECT_EQ(f.end, c.end);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, BulletFlightTest,
    ::testing::Values(
        // 200 up: the bulge is on the left, 200 away; 200/300 s.
        FlightCase{"StraightUp", {100, 100}, {100, 300}, 0, {-100, 300}, 200.0f / 300},
        // 200 down: left as seen going down is +x.
        FlightCase{"StraightDown", {100, 300}, {100, 100}, 180, {300, 100}, 200.0f / 300},
        // To the right the flight bulges upwards.
        FlightCase{"Right", {0, 0}, {240, 0}, 90, {240, 240}, 0.8f},
        // A target behind (to the left): the bulge goes downwards.
        FlightCase{"Behind", {240, 0}, {0, 0}, -90, {0, -240}, 0.8f},
        // Short flights take half a second.
        FlightCase{"Short", {0, 0}, {0, 90}, 0, {-90, 90}, 0.5f},
        // No flight at all: heading 0, distance 0, the control point is the target.
        FlightCase{"InPlace", {50, 60}, {50, 60}, 0, {50, 60}, 0.5f},
        // Far starts are capped at half the width, 1.0667 s.
        FlightCase{"Far", {0, 0}, {1000, 0}, 90, {1000, 320}, 320.0f / 300}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BulletFlight, WinFlightBulgesATenth) {
    mData::m_WIDTH = 640;
    const mBullet::Flight f = mBullet::planCurvedFlight({0, 0}, {200, 0}, 0.1f);
    EXPECT_NEAR(f.distance, 200, 1e-4);
    EXPECT_NEAR(f.control.x, 200, 1e-3);
    EXPECT_NEAR(f.control.y, 20, 1e-3);
}

TEST(BulletFlight, CapFollowsTheDesignWidth) {
    mData::m_WIDTH = 641;  // halved as an integer
    const mBullet::Flight f = mBullet::planCurvedFlight({0, 0}, {0, 1000}, 1.0f);
    EXPECT_FLOAT_EQ(f.distance, 320);
    mData::m_WIDTH = 640;
}

}  // namespace
