/*
 * Converts a whole text with std::from_chars, which takes no leading space or plus sign and
 * ignores the locale; "12x" is refused, though value has already become 12 by then.
 */
#include "levelgen/NumberText.h"

#include <charconv>
#include <cmath>

namespace levelgen {

bool readInt(const std::string& text, int& value) {
    if (text.empty()) return false;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && ptr == text.data() + text.size();
}

bool readFloat(const std::string& text, float& value) {
    if (text.empty()) return false;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && ptr == text.data() + text.size() && std::isfinite(value);
}

}  // namespace levelgen
