#pragma once
// UTF-8 walked by whole characters. Malformed bytes each decode to U+FFFD so a bad string
// never loses the characters around it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Utf8Char {
    char32_t code;
    std::size_t offset;  // first byte in the source string
    std::size_t length;  // bytes in the source string (1 for a malformed byte)
};

std::vector<Utf8Char> decodeUtf8(std::string_view text);
void appendUtf8(std::string& out, char32_t code);
std::string encodeUtf8(char32_t code);

// Chinese, Japanese and Korean characters (and their punctuation): a line may break
// before or after any of them.
bool isWideChar(char32_t c);

}  // namespace engine
