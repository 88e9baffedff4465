#pragma once
// Particle systems from a description file (docs/formats/particles.md): the classic
// particle keys, in a property list (.plist) or a JSON object (.json). A missing file, one
// that is neither, a value of the wrong kind or a missing texture gives null and one log
// line.
#include <string>

#include "engine/particles/ParticleSystem.h"

namespace engine {

RefPtr<ParticleSystem> createParticleSystemFromFile(const std::string& file);
// The same from text in memory; `file` names it in log lines and places a bare texture
// name beside it.
RefPtr<ParticleSystem> createParticleSystemFromText(const std::string& text,
                                                    const std::string& file);

}  // namespace engine
