// Particle systems: emission, life, position types, description files; motion streaks.
#include <gtest/gtest.h>

#include <string>

#include "engine/particles/ParticleFile.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/MotionStreak.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "support/SceneFixtureTest.h"

using namespace engine;

namespace {

// The scene, frames() and logged used below are inherited; this fixture adds only the shared
// burst.
class ParticleTest : public testsupport::SceneFixtureTest {
protected:
    // The board's burst: 50 particles at once for 0.15 s, living 0.5 +- 0.3 s.
    RefPtr<ParticleSystem> burst() {
        auto ps = ParticleSystem::create(50);
        ps->setDuration(0.15f);
        ps->setEmissionRate(ParticleSystem::kEmissionAllAtOnce);
        ps->setLife(0.5f);
        ps->setLifeVar(0.3f);
        ps->setSpeed(80);
        ps->setSpeedVar(40);
        ps->setAngleVar(360);
        ps->setRadialAccel(-100);
        ps->setStartColor({1, 1, 1, 1});
        // Alpha can fall to 1 - 0.2 = 0.8, while red, green and blue could reach 1 + 1 = 2 if they
        // were not limited.
        ps->setStartColorVar({1, 1, 1, 0.2f});
        ps->setPosVar({10, 10});
        ps->setStartSize(40);
        ps->setEndSize(40);
        ps->setPositionType(ParticleSystem::PositionType::Grouped);
        ps->setBlendAdditive(true);
        ps->setAutoRemoveOnFinish(true);
        return ps;
    }
};

TEST_F(ParticleTest, AllAtOnceBurstEmitsItsWholeBudgetOnTheFirstFrameAndRemovesItself) {
    auto ps = burst();
    scene->addChild(ps);
    EXPECT_EQ(ps->getParticleCount(), 0) << "nothing before the first frame";
    frames(1);
    EXPECT_EQ(ps->getParticleCount(), 50);
    for (const auto& p : ps->getParticles()) {
        // The small margin allows for float rounding at the lower bound of 0.8.
        EXPECT_GE(p.color.a, 0.8f - 1e-4f);
        // A start of 1 with a variance of 1 may overshoot, so this holds only if the colour is
        // clamped.
        EXPECT_LE(p.color.r, 1.0f);
    }
    frames(12);  // more than the 0.15 s of emission: nothing new came
    EXPECT_LE(ps->getParticleCount(), 50);
    EXPECT_FALSE(ps->isActive());
    // That makes 1 + 12 + 36 = 49 frames, about 0.82 s at 1/60 s each, just past the longest life
    // of 0.5 + 0.3 = 0.8 s. Fewer frames could leave a late particle alive and the system still
    // attached.
    frames(36);  // 0.8 s in all: every particle has died
    EXPECT_EQ(scene->getChildrenCount(), 0);
    // The local reference keeps the system alive after the scene has dropped it, so it can still
    // be asked for its parent.
    EXPECT_EQ(ps->getParent(), nullptr);
}

TEST_F(ParticleTest, EmissionRateKeepsWithinTheBudgetAndStopsAtTheDuration) {
    auto ps = ParticleSystem::create(60);
    ps->setEmitterMode(ParticleSystem::Mode::Radius);
    ps->setDuration(0.3f);
    // At 300 a second, 0.3 s would bring 90 particles, more than the budget of 60, so the cap is
    // put to the test.
    ps->setEmissionRate(300);
    ps->setLife(0.2f);
    ps->setLifeVar(0.1f);
    ps->setStartRadius(60);
    ps->setStartRadiusVar(10);
    ps->setEndRadius(0);
    ps->setRotatePerSecond(360);
    ps->setAutoRemoveOnFinish(true);
    scene->addChild(ps);
    int most = 0;
    int frame = 0;
    // The limit of 120 frames ends the loop even if the system never removes itself.
    while (ps->getParent() && frame < 120) {
        frames(1);
        ++frame;
        most = std::max(most, ps->getParticleCount());
        EXPECT_LE(ps->getParticleCount(), 60);
    }
    // The peak may stay under 60, because the shortest lives are 0.2 - 0.1 = 0.1 s and end while
    // emission is still running.
    EXPECT_GE(most, 40);
    // Gone after its 0.3 s plus at most the last particle's 0.3 s.
    EXPECT_GE(frame, 18);
    // The 0.3 s of emission and a longest life of 0.3 s make 0.6 s, or 36 frames; two more are
    // allowed for stepping.
    EXPECT_LE(frame, 38);
}

TEST_F(ParticleTest, GroupedParticlesMoveWithTheirNodeAndFreeOnesStayInTheWorld) {
    auto carrier = Node::create();
    scene->addChild(carrier);
    auto grouped = burst();
    // With no speed, acceleration or spread, a grouped particle can change its world position only
    // through its carrier.
    grouped->setSpeed(0);
    grouped->setSpeedVar(0);
    grouped->setRadialAccel(0);
    grouped->setPosVar({0, 0});
    auto free = ParticleSystem::create(20);
    free->setLife(5);
    free->setEmissionRate(ParticleSystem::kEmissionAllAtOnce);
    free->setPositionType(ParticleSystem::PositionType::Free);
    carrier->addChild(grouped);
    carrier->addChild(free);
    // Placed before the first frame, so that the free particles are born at (100, 100) and not at
    // the origin.
    carrier->setPosition(100, 100);
    frames(1);
    // Both counts are asserted, not just expected, because the first particle of each list is read
    // next.
    ASSERT_GT(grouped->getParticleCount(), 0);
    ASSERT_EQ(free->getParticleCount(), 20);
    Vec2 g0 = grouped->particleWorldPosition(grouped->getParticles()[0]);
    Vec2 f0 = free->particleWorldPosition(free->getParticles()[0]);
    EXPECT_EQ(f0, Vec2(100, 100));
    carrier->setPosition(300, 50);
    frames(1);
    Vec2 g1 = grouped->particleWorldPosition(grouped->getParticles()[0]);
    Vec2 f1 = free->particleWorldPosition(free->getParticles()[0]);
    // The carrier goes from (100, 100) to (300, 50), so a grouped particle must shift by (200,
    // -50).
    EXPECT_NEAR(g1.x - g0.x, 200, 1e-3);
    EXPECT_NEAR(g1.y - g0.y, -50, 1e-3);
    EXPECT_EQ(f1, f0);
}

TEST_F(ParticleTest, TheSameSeedGivesTheSameParticles) {
    auto a = burst(), b = burst();
    // The seeds are set before the first frame, since the burst creates all its particles there.
    a->setRandomSeed(7);
    b->setRandomSeed(7);
    scene->addChild(a);
    scene->addChild(b);
    frames(3);
    // The loop indexes both lists by the first one's count, so unequal counts must stop the test
    // here.
    ASSERT_EQ(a->getParticleCount(), b->getParticleCount());
    for (int i = 0; i < a->getParticleCount(); ++i) {
        EXPECT_EQ(a->getParticles()[i].pos, b->getParticles()[i].pos);
        EXPECT_EQ(a->getParticles()[i].size, b->getParticles()[i].size);
    }
    auto c = burst();
    c->setRandomSeed(8);
    scene->addChild(c);
    frames(1);
    EXPECT_NE(c->getParticles()[0].pos, a->getParticles()[0].pos);
}

TEST_F(ParticleTest, DescriptionFilesGiveConfiguredSystems) {
    auto swirl = createParticleSystemFromFile("particles/burst.plist");
    // The captured log is attached so that a failure shows why the loader refused the file.
    ASSERT_TRUE(swirl) << logged;
    EXPECT_EQ(swirl->getTotalParticles(), 30);
    EXPECT_EQ(swirl->getEmitterMode(), ParticleSystem::Mode::Radius);
    EXPECT_EQ(swirl->getPositionType(), ParticleSystem::PositionType::Grouped);
    // A budget of 30 and a derived rate of 60 mean a life of 0.5 s: 30 / 0.5 = 60.
    EXPECT_FLOAT_EQ(swirl->getEmissionRate(), 60) << "budget over life when not given";
    EXPECT_TRUE(swirl->isBlendAdditive());
    EXPECT_TRUE(swirl->isAutoRemoveOnFinish());
    EXPECT_EQ(swirl->getStartColor(), (Color4F{0, 1, 1, 0.5f}));

    auto spray = createParticleSystemFromFile("particles/spray.json");
    ASSERT_TRUE(spray) << logged;
    EXPECT_EQ(spray->getEmissionRate(), ParticleSystem::kEmissionAllAtOnce);
    EXPECT_EQ(spray->getDuration(), ParticleSystem::kDurationInfinity);
    EXPECT_EQ(spray->getGravity(), Vec2(0, -10));
    scene->addChild(spray);
    // One frame of 1/60 s at speed 100 lifts a particle by about 1.67, which clears the bound of 1
    // checked below.
    frames(1);
    EXPECT_EQ(spray->getParticleCount(), 40);
    // Thrown straight up at 100 against gravity.
    EXPECT_GT(spray->getParticles()[0].pos.y, 1);
    EXPECT_NEAR(spray->getParticles()[0].pos.x, 0, 1e-3);
}

TEST_F(ParticleTest, BadDescriptionsAreRefusedWithALogLine) {
    struct Case {
        const char* text;
        const char* says;
    } cases[] = {
        {"{\"maxParticles\": 10, \"speed\": \"fast\"}", "\"speed\" is not a number"},
        {"{\"speed\": 1}", "\"maxParticles\" is missing"},
        {"{\"maxParticles\": 5, \"emitterType\": 4}", "\"emitterType\" is not 0 or 1"},
        {"{\"maxParticles\": 5, \"textureFileName\": \"none.png\"}", "cannot be loaded"},
        {"<plist><dict><key>maxParticles</key></dict></plist>", "has no value"},
        {"{\"maxParticles\": 5, \"blendFuncSource\": 12}", "unknown blend factor 12"},
        {"[1]", "no JSON object"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so a match cannot come from the message of an earlier one.
        logged.clear();
        // The name stays particles/bad.json even for the plist text, which must still be refused
        // for its key without a value.
        EXPECT_EQ(createParticleSystemFromText(c.text, "particles/bad.json"), nullptr) << c.text;
        EXPECT_NE(logged.find(c.says), std::string::npos) << c.text << "\n" << logged;
    }
    EXPECT_EQ(createParticleSystemFromFile("particles/absent.plist"), nullptr);
    EXPECT_NE(logged.find("cannot read"), std::string::npos);
}

TEST_F(ParticleTest, StreakKeepsPointsAtTheMinimumSegmentAndFadesThem) {
    // Points last 0.5 s, and a new one is kept only at a distance of about 10 or more.
    auto streak = MotionStreak::create(0.5f, 10, 8, Color3B::WHITE, nullptr);
    scene->addChild(streak);
    frames(1);
    EXPECT_EQ(streak->getPointCount(), 0) << "no point before it is placed";
    streak->setPosition(0, 0);
    frames(1);
    streak->setPosition(4, 0);  // too close to keep
    frames(1);
    // This is 12 away from the kept point (0, 0) but only 8 from the skipped (4, 0), so the
    // distance has to be measured from the last kept point.
    streak->setPosition(12, 0);
    frames(1);
    ASSERT_EQ(streak->getPointCount(), 2);
    EXPECT_EQ(streak->getPoint(1), Vec2(12, 0));
    // The point at (0, 0) is now 2 + 29 = 31 frames old, about 0.52 s, and gone; the one at (12,
    // 0) is 29 frames old, about 0.48 s, and still there.
    frames(29);  // the first point is 0.5 s old now
    EXPECT_EQ(streak->getPointCount(), 1);
    frames(2);
    // Both faded; a streak standing still keeps just the point where it stands.
    ASSERT_EQ(streak->getPointCount(), 1);
    EXPECT_EQ(streak->getPoint(0), Vec2(12, 0));
    streak->setPosition(40, 0);
    frames(1);
    streak->reset();
    EXPECT_EQ(streak->getPointCount(), 0);
}

}  // namespace
