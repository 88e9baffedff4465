#pragma once
// Strict number reading for the level texts: the whole text must be one plain decimal.
#include <string>

namespace levelgen {

// False for an empty text, a sign or digits followed by anything, or an out-of-range value.
bool readInt(const std::string& text, int& value);
// As readInt, and also false for a value that is not finite.
bool readFloat(const std::string& text, float& value);

}  // namespace levelgen
