#include "board/BoardParticles.h"

#include "toolkit/BaseParticle.h"

namespace BoardParticles {

engine::RefPtr<engine::Node> burst(bool tinted, const engine::Color4F& colour) {
    engine::RefPtr<engine::ParticleSystem> bomb = BaseParticle::bomb();
    if (!bomb) return nullptr;
    if (tinted) {
        // A coloured piece bursts in its own colour, fading out at its end.
        bomb->setStartColor(colour);
        bomb->setStartColorVar(engine::Color4F{0, 0, 0, 0});
        bomb->setEndColor(colour);
        bomb->setEndColorVar(engine::Color4F{0, 0, 0, 1});
    }
    return bomb;
}

engine::RefPtr<engine::Node> sparkle() {
    return BaseParticle::wait(60, 0.3f);
}

}  // namespace BoardParticles
