/*
 * Steps the toolkit's particle effects through a running scene and checks how many particles they
 * let out, how these are coloured, whether they follow a moving parent and when an effect leaves
 * the scene. Each effect comes from a factory, is added to the scene or to a node in it, and is
 * then advanced with step(). An effect has ended when it has lost its parent, so the tests keep
 * their own RefPtr and can still read it afterwards. One-shot bursts share a parameterised test;
 * timed and endless effects have tests of their own.
 */
#include "toolkit/BaseParticle.h"

#include <algorithm>
#include <functional>
#include <string>

#include "ToolkitTestSupport.h"

namespace {

using engine::ParticleSystem;

class BaseParticleTest : public toolkittest::ToolkitTest {
protected:
    // Steps at 60 frames per second until the system leaves its parent; seconds taken, or
    // -1 when it is still there after `limit`.
    static float secondsUntilGone(engine::Node* parent, ParticleSystem* system, float limit) {
        // Time is counted from this call, not from the birth of the system. A limit of 2 gives 120
        // frames, and a system gone after the 30th yields 0.5.
        for (int frame = 1; frame <= static_cast<int>(limit * 60); ++frame) {
            step(1.0f / 60);
            if (system->getParent() != parent) return frame / 60.0f;
        }
        return -1;
    }
};

struct BurstCase {
    const char* name;
    // Holds the factory rather than a finished system, because the parameter list is built before
    // SetUp has made a fresh director.
    std::function<engine::RefPtr<ParticleSystem>()> make;
};

class BaseParticleBurstTest : public BaseParticleTest,
                              public ::testing::WithParamInterface<BurstCase> {};

TEST_P(BaseParticleBurstTest, LetsTheWholeBudgetOutOnTheFirstFrameAndIsGoneWhenItsLifeEnds) {
    engine::RefPtr<ParticleSystem> burst = GetParam().make();
    ASSERT_TRUE(burst);
    EXPECT_NE(burst->getTexture(), nullptr);
    EXPECT_TRUE(burst->isBlendAdditive());
    EXPECT_EQ(burst->getPosition(), engine::Vec2(0, 0));
    burst->setPosition(200, 300);
    scene->addChild(burst.get());
    step(1.0f / 60);
    EXPECT_EQ(burst->getParticleCount(), 50);
    // Makes 11 frames in all, about 0.18 seconds, so both a late emission and an early death would
    // change the count.
    step(1.0f / 60, 10);
    EXPECT_EQ(burst->getParticleCount(), 50);  // nothing follows, nothing died yet
    // The 11 frames already run are not included: a result of 0.5 means about 0.68 seconds since
    // the burst was added.
    const float gone = secondsUntilGone(scene.get(), burst.get(), 2.0f);
    EXPECT_GT(gone, 0.1f);
    EXPECT_LE(gone, 0.8f + 1.0f / 60);
}

INSTANTIATE_TEST_SUITE_P(Bursts, BaseParticleBurstTest,
                         ::testing::Values(BurstCase{"bomb", &BaseParticle::bomb},
                                           BurstCase{"Pinkbomb", &BaseParticle::Pinkbomb},
                                           BurstCase{"keyHitBox", &BaseParticle::keyHitBox}),
                         [](const ::testing::TestParamInfo<BurstCase>& info) {
                             // The name becomes part of the test's name, so it must be unique and
                             // hold only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

TEST_F(BaseParticleTest, ABombsColoursSpreadOverTheWholeRangeWithAlphaFromEightTenths) {
    engine::RefPtr<ParticleSystem> bomb = BaseParticle::bomb();
    scene->addChild(bomb.get());
    step(1.0f / 60);
    // Each starts at the opposite end of the range, so the first particle replaces both. A burst
    // of 50 gives 150 channel values, enough for random colours to come near both ends.
    float lowest = 1, highest = 0;
    for (const ParticleSystem::Particle& p : bomb->getParticles()) {
        lowest = std::min({lowest, p.color.r, p.color.g, p.color.b});
        highest = std::max({highest, p.color.r, p.color.g, p.color.b});
        // Born a frame ago: the alpha has moved at most a frame's share towards 0.2.
        EXPECT_GE(p.color.a, 0.8f - 0.05f);
        EXPECT_LE(p.color.a, 1.0f);
    }
    EXPECT_LT(lowest, 0.3f);
    EXPECT_GT(highest, 0.95f);
}

TEST_F(BaseParticleTest, WaitNeverExceedsItsBudgetAndGoesSoonAfterItsTime) {
    engine::RefPtr<ParticleSystem> swirl = BaseParticle::wait(60, 0.3f);
    ASSERT_TRUE(swirl);
    EXPECT_EQ(swirl->getEmitterMode(), ParticleSystem::Mode::Radius);
    // At 300 a second a 1/60 second frame brings 5 particles, so 60 would be out after 12 frames
    // if none died before.
    EXPECT_FLOAT_EQ(swirl->getEmissionRate(), 300);
    scene->addChild(swirl.get());
    int most = 0;
    float gone = -1;
    // Counts frames itself instead of calling secondsUntilGone, because the peak particle count
    // has to be sampled on each frame too. If the swirl stays, gone remains -1 and the lower bound
    // below fails.
    for (int frame = 1; frame <= 120 && gone < 0; ++frame) {
        step(1.0f / 60);
        most = std::max(most, swirl->getParticleCount());
        if (!swirl->getParent()) gone = frame / 60.0f;
    }
    EXPECT_LE(most, 60);
    EXPECT_GT(most, 30);
    EXPECT_GT(gone, 0.3f);
    EXPECT_LE(gone, 0.6f + 1.0f / 60);
}

TEST_F(BaseParticleTest, ARocketTrailStaysBehindWhileABombMovesWithItsParent) {
    auto rocket = engine::Node::create();
    scene->addChild(rocket.get());
    engine::RefPtr<ParticleSystem> trail = BaseParticle::tail_rocket();
    engine::RefPtr<ParticleSystem> bomb = BaseParticle::bomb();
    rocket->addChild(trail.get());
    rocket->addChild(bomb.get());
    step(1.0f / 60, 6);
    ASSERT_GT(trail->getParticleCount(), 0);
    const engine::Vec2 trailBefore = trail->particleWorldPosition(trail->getParticles().front());
    const engine::Vec2 bombBefore = bomb->particleWorldPosition(bomb->getParticles().front());
    // No frame runs between the two readings, so front() is the same particle and its own flight
    // adds nothing. The whole difference comes from moving the parent.
    rocket->setPosition(300, 0);
    const engine::Vec2 trailAfter = trail->particleWorldPosition(trail->getParticles().front());
    const engine::Vec2 bombAfter = bomb->particleWorldPosition(bomb->getParticles().front());
    EXPECT_NEAR(trailAfter.x, trailBefore.x, 0.01f);
    EXPECT_NEAR(bombAfter.x, bombBefore.x + 300, 0.01f);

    step(1.0f / 60, 180);  // endless: still there, never above its budget
    EXPECT_EQ(trail->getParent(), rocket.get());
    EXPECT_LE(trail->getParticleCount(), 80);
    EXPECT_GT(trail->getParticleCount(), 40);
}

TEST_F(BaseParticleTest, PointArrayMoveCirclesTheClosedPathOnceASecondForEver) {
    // The first corner is repeated at the end to close the path, which gives four legs. Each takes
    // a quarter of a second whatever its length: 15 frames for the 200 units to (300, 100), and 15
    // more for the 100 units to (300, 200).
    auto corners =
        engine::PointArray::create({{100, 100}, {300, 100}, {300, 200}, {100, 200}, {100, 100}});
    engine::RefPtr<ParticleSystem> spark = BaseParticle::pointArrayMove(1.0f, corners.get());
    ASSERT_TRUE(spark);
    EXPECT_EQ(spark->getPositionType(), ParticleSystem::PositionType::Free);
    scene->addChild(spark.get());
    // Later laps would show up any drift: on a long leg one frame is about 13 units, far more than
    // the tolerance of 0.5.
    for (int lap = 0; lap < 3; ++lap) {
        step(1.0f / 60, 15);
        EXPECT_NEAR(spark->getPositionX(), 300, 0.5f) << "lap " << lap;
        EXPECT_NEAR(spark->getPositionY(), 100, 0.5f) << "lap " << lap;
        step(1.0f / 60, 15);
        EXPECT_NEAR(spark->getPositionX(), 300, 0.5f);
        EXPECT_NEAR(spark->getPositionY(), 200, 0.5f);
        step(1.0f / 60, 30);
        EXPECT_NEAR(spark->getPositionX(), 100, 0.5f);
        EXPECT_NEAR(spark->getPositionY(), 100, 0.5f);
    }
    EXPECT_EQ(spark->getParent(), scene.get());
    EXPECT_LE(spark->getParticleCount(), 60);
}

}  // namespace
