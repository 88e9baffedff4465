#pragma once
// The game's named particle effects, each built in code as one quad particle system on
// "image/particle.png" with additive blending. A factory returns the effect unattached at
// (0, 0); the caller places it, may adjust it and adds it to a parent, which owns it. It
// starts emitting on the first frame after it enters a running scene.
//
// The bursts (bomb, Pinkbomb, keyHitBox) let their whole budget out at once and, like
// wait, leave their parent when the last particle has died; tail_rocket and
// pointArrayMove run until their owner removes them.
#include "engine/actions/PointArray.h"
#include "engine/particles/ParticleSystem.h"

class BaseParticle {
public:
    BaseParticle() = delete;

    static constexpr const char* kTexture = "image/particle.png";

    // 50 random bright colours flying out: a piece removed or a projectile arriving.
    static engine::RefPtr<engine::ParticleSystem> bomb();
    // 50 large particles turning from blue to pink: a level point on the map.
    static engine::RefPtr<engine::ParticleSystem> Pinkbomb();
    // 50 warm pink particles fading to black: reward boxes.
    static engine::RefPtr<engine::ParticleSystem> keyHitBox();
    // n particles swirling inwards for d seconds: a power-up placed into a cell.
    static engine::RefPtr<engine::ParticleSystem> wait(int n, float d);
    // An endless blue trail left behind by a moving emitter.
    static engine::RefPtr<engine::ParticleSystem> tail_rocket();
    // An endless spark running round the closed path through the points, one lap per t
    // seconds, leaving a glowing trail.
    static engine::RefPtr<engine::ParticleSystem> pointArrayMove(float t,
                                                                 engine::PointArray* points);
};
