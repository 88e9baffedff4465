#pragma once
// The particle systems' own random numbers: a small seedable generator (splitmix64), so a
// test or a replay can ask for the same particles again. Every new system takes its seed
// from a shared sequence that setSequenceSeed restarts.
#include <cstdint>

namespace engine {

class ParticleRandom {
public:
    explicit ParticleRandom(std::uint64_t seed = 0) : m_state(seed) {}
    void seed(std::uint64_t s) { m_state = s; }
    std::uint64_t next();
    // Uniform in [-1, 1].
    float minus1to1();
    // Uniform in [0, 1).
    float unit();

    // Seeds for new systems.
    static std::uint64_t nextSequenceSeed();
    static void setSequenceSeed(std::uint64_t seed);

private:
    std::uint64_t m_state;
};

}  // namespace engine
