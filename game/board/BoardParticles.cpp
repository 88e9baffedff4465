#include "board/BoardParticles.h"

namespace BoardParticles {

engine::RefPtr<engine::Node> burst(bool, const engine::Color4F&) {
    return nullptr;
}

engine::RefPtr<engine::Node> sparkle() {
    return nullptr;
}

}  // namespace BoardParticles
