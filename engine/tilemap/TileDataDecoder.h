#pragma once
// Decoding of a tile layer's <data> text: CSV, or base64 of little-endian 32-bit numbers,
// optionally zlib- or gzip-compressed. Every function returns false and fills `error`
// with a short reason on bad input; nothing throws.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

bool decodeBase64(std::string_view text, std::string& out, std::string& error);

enum class TileCompression { None, Zlib, Gzip };
// Inflates a zlib or gzip stream. More than maxBytes of output is an error (a layer never
// holds more than its cells), so a hostile file cannot make us allocate without bound.
bool inflateBytes(const std::string& in, TileCompression compression, std::size_t maxBytes,
                  std::string& out, std::string& error);

bool parseCsvTiles(std::string_view text, std::vector<std::uint32_t>& out, std::string& error);

// Decodes the text of a <data> element with the given attributes ("" for none).
// expectedCount bounds what is read; the caller checks that the count matches.
bool decodeTileData(std::string_view text, const std::string& encoding,
                    const std::string& compression, std::size_t expectedCount,
                    std::vector<std::uint32_t>& out, std::string& error);

}  // namespace engine
