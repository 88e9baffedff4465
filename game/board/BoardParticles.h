#pragma once
// The particle effects the board shows, in one place: the burst of a removed or arriving
// piece and the sparkle over a waiting power-up. Null when the effect cannot be made; the
// callers then show nothing.
#include "engine/base/Types.h"
#include "engine/scene/Node.h"

namespace BoardParticles {

// The burst of a piece; coloured pieces (1-12) tint it with their colour.
engine::RefPtr<engine::Node> burst(bool tinted, const engine::Color4F& colour);
// The sparkle that waits over a power-up.
engine::RefPtr<engine::Node> sparkle();

}  // namespace BoardParticles
