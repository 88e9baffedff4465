#pragma once
// How many random moves a soak plays: the full count in an optimised build, fewer in a
// debug or sanitizer build so the suite stays quick. PAVIX_SOAK_MOVES overrides all three.
#include <algorithm>
#include <cstdlib>

namespace testsupport {

struct SoakMoveCounts {
    int optimised;
    int debug;
    int sanitized;
};

inline int soakMoves(SoakMoveCounts counts) {
    if (const char* env = std::getenv("PAVIX_SOAK_MOVES")) return std::max(1, std::atoi(env));
#if defined(__SANITIZE_ADDRESS__)
    return counts.sanitized;
#elif defined(NDEBUG)
    return counts.optimised;
#else
    return counts.debug;
#endif
}

}  // namespace testsupport
