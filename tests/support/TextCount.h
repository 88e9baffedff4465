#pragma once
// Counting what a test caught in its log text.
#include <cstddef>
#include <string>

namespace testsupport {

// How many times piece stands in text (the pieces counted do not overlap).
inline int countOf(const std::string& text, const std::string& piece) {
    if (piece.empty()) return 0;
    int n = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos;
         at = text.find(piece, at + piece.size()))
        ++n;
    return n;
}

}  // namespace testsupport
