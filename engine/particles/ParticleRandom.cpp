// Seedable particle randomness.
#include "engine/particles/ParticleRandom.h"

namespace engine {

namespace {
std::uint64_t g_sequence = 0x5eed5eedULL;
}

std::uint64_t ParticleRandom::next() {
    std::uint64_t z = (m_state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

float ParticleRandom::unit() {
    return static_cast<float>(next() >> 40) / static_cast<float>(1ULL << 24);
}

float ParticleRandom::minus1to1() {
    return static_cast<float>(next() >> 40) / static_cast<float>((1ULL << 24) - 1) * 2.0f - 1.0f;
}

std::uint64_t ParticleRandom::nextSequenceSeed() {
    ParticleRandom r(g_sequence);
    g_sequence = r.next();
    return g_sequence;
}

void ParticleRandom::setSequenceSeed(std::uint64_t seed) {
    g_sequence = seed;
}

}  // namespace engine
