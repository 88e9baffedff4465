/*
 * Turns a set of plain values into a particle effect. A factory fills a Recipe and passes it to
 * build(), which makes the system and copies the values in, so an effect's look is decided in its
 * factory and the engine setters are called in one place. The three bursts start from the Recipe
 * that burst() returns, then add colours, sizes and motion. pointArrayMove also gives the built
 * system a looping path action. When the system cannot be made, build() logs it and returns null,
 * and the factories hand that null on to their caller.
 */
#include "toolkit/BaseParticle.h"

#include "engine/actions/PathActions.h"
#include "engine/actions/Repeat.h"
#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"

namespace {

using engine::Color4F;
using engine::ParticleSystem;
using engine::Vec2;

// Every value an effect can set; what an effect leaves out is zero.
struct Recipe {
    int total = 0;
    float duration = 0;
    // Particles per second, or kEmissionAllAtOnce. The steady effects derive it as total / life,
    // so life has to be filled in first.
    float rate = 0;
    // A recipe that names no mode is a gravity one; only wait() asks for Radius.
    ParticleSystem::Mode mode = ParticleSystem::Mode::Gravity;
    ParticleSystem::PositionType positionType = ParticleSystem::PositionType::Grouped;
    float life = 0, lifeVar = 0;
    Color4F startColor{0, 0, 0, 0}, startColorVar{0, 0, 0, 0};
    Color4F endColor{0, 0, 0, 0}, endColorVar{0, 0, 0, 0};
    float startSize = 0, startSizeVar = 0, endSize = 0, endSizeVar = 0;
    float angle = 0, angleVar = 0;
    // gravity mode
    float speed = 0, speedVar = 0, radialAccel = 0, radialAccelVar = 0;
    // radius mode
    float startRadius = 0, startRadiusVar = 0, endRadius = 0, endRadiusVar = 0;
    float rotatePerSecond = 0, rotatePerSecondVar = 0;
    Vec2 posVar;
    bool removeWhenFinished = false;
};

constexpr float kBurstDuration = 0.15f;

// Scales channels from 0-255 to 0-1 without clamping. The parameters are floats, so 47 gives 47 /
// 255, about 0.18, where integer division would give 0.
Color4F rgba255(float r, float g, float b, float a) {
    return Color4F{r / 255, g / 255, b / 255, a / 255};
}

engine::RefPtr<ParticleSystem> build(const Recipe& r) {
    engine::RefPtr<ParticleSystem> system = ParticleSystem::create(r.total);
    if (!system) {
        engine::log("BaseParticle: cannot make a system of %d particles", r.total);
        return nullptr;
    }
    // A missing picture is logged but not fatal: the caller still gets a system, with no texture
    // set here.
    if (engine::Texture* texture =
            engine::TextureCache::getInstance().addImage(BaseParticle::kTexture))
        system->setTexture(texture);
    else
        engine::log("BaseParticle: no particle picture %s", BaseParticle::kTexture);

    // The mode first, before any value of its own.
    system->setEmitterMode(r.mode);
    system->setDuration(r.duration);
    system->setEmissionRate(r.rate);
    system->setPositionType(r.positionType);
    system->setLife(r.life);
    system->setLifeVar(r.lifeVar);
    system->setStartColor(r.startColor);
    system->setStartColorVar(r.startColorVar);
    system->setEndColor(r.endColor);
    system->setEndColorVar(r.endColorVar);
    system->setStartSize(r.startSize);
    system->setStartSizeVar(r.startSizeVar);
    system->setEndSize(r.endSize);
    system->setEndSizeVar(r.endSizeVar);
    system->setAngle(r.angle);
    system->setAngleVar(r.angleVar);
    // Recipe has no spin fields, so an effect that should turn its particles needs new fields as
    // well as a change here.
    system->setStartSpin(0);
    system->setStartSpinVar(0);
    system->setEndSpin(0);
    system->setEndSpinVar(0);
    // Only the fields of the chosen mode are read. A speed in a Radius recipe, or a startRadius in
    // a Gravity one, is silently ignored.
    if (r.mode == ParticleSystem::Mode::Gravity) {
        system->setGravity(Vec2(0, 0));
        system->setSpeed(r.speed);
        system->setSpeedVar(r.speedVar);
        system->setRadialAccel(r.radialAccel);
        system->setRadialAccelVar(r.radialAccelVar);
        system->setTangentialAccel(0);
        system->setTangentialAccelVar(0);
    } else {
        system->setStartRadius(r.startRadius);
        system->setStartRadiusVar(r.startRadiusVar);
        system->setEndRadius(r.endRadius);
        system->setEndRadiusVar(r.endRadiusVar);
        system->setRotatePerSecond(r.rotatePerSecond);
        system->setRotatePerSecondVar(r.rotatePerSecondVar);
    }
    system->setPosVar(r.posVar);
    system->setPosition(0, 0);
    system->setBlendAdditive(true);
    system->setAutoRemoveOnFinish(r.removeWhenFinished);
    return system;
}

// The three bursts share their timing: everything out on the first frame, gone when the
// last particle dies.
Recipe burst() {
    // Returned by value, so a factory can change its copy without touching the other bursts. The
    // mode stays Gravity, which is why they set a speed and no radii.
    Recipe r;
    r.total = 50;
    r.duration = kBurstDuration;
    r.rate = ParticleSystem::kEmissionAllAtOnce;
    r.positionType = ParticleSystem::PositionType::Grouped;
    r.life = 0.5f;
    r.lifeVar = 0.3f;
    r.angle = 0;
    r.angleVar = 360;
    r.removeWhenFinished = true;
    return r;
}

}  // namespace

engine::RefPtr<ParticleSystem> BaseParticle::bomb() {
    Recipe r = burst();
    r.startColor = {1, 1, 1, 1};
    r.startColorVar = {1, 1, 1, 0.2f};
    r.endColor = {1, 1, 1, 0.2f};
    r.endColorVar = {1, 1, 1, 0.2f};
    r.startSize = 40;
    r.startSizeVar = 20;
    r.endSize = 40;
    r.endSizeVar = 30;
    r.speed = 80;
    r.speedVar = 40;
    // Negative, so it pulls particles back towards the emitter: one that leaves at 80 is down to
    // 80 - 100 * 0.5 = 30 at the end of a 0.5 s life, spreads aside.
    r.radialAccel = -100;
    r.radialAccelVar = 20;
    r.posVar = {10, 10};
    return build(r);
}

engine::RefPtr<ParticleSystem> BaseParticle::Pinkbomb() {
    Recipe r = burst();
    r.startColor = rgba255(47, 98, 255, 255);
    r.startColorVar = rgba255(10, 10, 10, 50);
    r.endColor = rgba255(251, 160, 188, 255);
    r.endColorVar = rgba255(10, 10, 10, 100);
    r.startSize = 100;
    r.startSizeVar = 50;
    r.endSize = 150;
    r.endSizeVar = 100;
    r.speed = 100;
    r.speedVar = 200;
    r.radialAccel = 100;
    r.posVar = {30, 30};
    return build(r);
}

engine::RefPtr<ParticleSystem> BaseParticle::keyHitBox() {
    Recipe r = burst();
    r.startColor = {0.8f, 0.5f, 0.45f, 1};
    r.startColorVar = {0.2f, 0.2f, 0.2f, 0.5f};
    // Black adds nothing under additive blending, so the particles fade from view although their
    // alpha ends at 0.9.
    r.endColor = {0, 0, 0, 0.9f};
    r.startSize = 34.11f;
    r.startSizeVar = 38.32f;
    r.endSize = 13.59f;
    r.speed = 243.42f;
    r.speedVar = 40;
    r.posVar = {10, 10};
    return build(r);
}

engine::RefPtr<ParticleSystem> BaseParticle::wait(int n, float d) {
    Recipe r;
    r.total = n;
    r.duration = d;
    // Must come before the rate, which divides by it, as a Recipe starts with life 0. With n = 20
    // the rate is 20 / 0.2 = 100 per second.
    r.life = 0.2f;
    r.lifeVar = 0.1f;
    r.rate = static_cast<float>(n) / r.life;  // a full budget alive at any time
    r.mode = ParticleSystem::Mode::Radius;
    r.positionType = ParticleSystem::PositionType::Grouped;
    r.startColor = {0, 1, 1, 0.5f};
    r.startColorVar = {0.1f, 0.1f, 0.1f, 0.1f};
    r.endColor = {1, 1, 1, 1};
    r.endColorVar = {0.1f, 0.1f, 0.1f, 0.3f};
    r.startSize = 50;
    r.startSizeVar = 20;
    r.endSize = 50;
    r.endSizeVar = 20;
    r.angleVar = 360;
    // endRadius stays 0, so a particle closes in from about 60 units to the centre within its 0.2
    // s life, while 360 degrees per second turn it by about 360 * 0.2 = 72 degrees.
    r.startRadius = 60;
    r.startRadiusVar = 10;
    r.rotatePerSecond = 360;
    r.posVar = {50, 50};
    r.removeWhenFinished = true;
    return build(r);
}

engine::RefPtr<ParticleSystem> BaseParticle::tail_rocket() {
    Recipe r;
    r.total = 80;
    r.duration = ParticleSystem::kDurationInfinity;
    r.life = 0.5f;
    r.lifeVar = 0.1f;
    r.rate = 80 / r.life;
    // Free particles stay where they were born when the emitter moves on, which makes the trail;
    // Grouped ones would travel along with it.
    r.positionType = ParticleSystem::PositionType::Free;
    r.startColor = {0, 0.5f, 1, 1};
    r.startColorVar = {1, 1, 1, 0.1f};
    r.endColor = {0, 0.5f, 1, 0.1f};
    r.endColorVar = {1, 1, 1, 0.1f};
    r.startSize = 40;
    r.startSizeVar = 10;
    r.endSize = 70;
    r.angleVar = 360;
    r.speed = 100;
    r.speedVar = 60;
    r.posVar = {10, 10};
    return build(r);
}

engine::RefPtr<ParticleSystem> BaseParticle::pointArrayMove(float t, engine::PointArray* points) {
    Recipe r;
    r.total = 60;
    r.duration = ParticleSystem::kDurationInfinity;
    r.life = 0.5f;
    r.lifeVar = 0.1f;
    r.rate = 60 / r.life;
    r.positionType = ParticleSystem::PositionType::Free;
    r.startColor = {0.76f, 0.25f, 0.12f, 1};
    r.startColorVar = {0.1f, 0.1f, 0.1f, 0};
    r.endColor = {1, 1, 1, 1};
    r.endColorVar = {0.1f, 0.1f, 0.1f, 0.1f};
    r.startSize = 30;
    r.startSizeVar = 10;
    r.endSize = 0;
    r.endSizeVar = 5;
    engine::RefPtr<ParticleSystem> system = build(r);
    if (!system) return nullptr;
    // Without points the spark is still returned but gets no motion, so a non-null result does not
    // prove that there is a path.
    if (!points || points->count() == 0) {
        engine::log("BaseParticle::pointArrayMove: no path to follow");
        return system;
    }
    // Each lap starts again at the first point; the users close the path themselves.
    auto lap = engine::CatmullRomTo::create(t, points);
    // The lap sets absolute positions, so once it runs it overrides the place the caller gave the
    // system.
    if (lap) system->runAction(engine::RepeatForever::create(lap.get()).get());
    return system;
}
