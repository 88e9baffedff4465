#pragma once
// A stored tile number (global tile id) as the Tiled editor writes it: the three top bits
// flip the tile, the rest is the tile number (0: no tile). The level files give specials
// and guns their rotation through these flags, so they are kept apart from the number.
#include <cstdint>

namespace engine {

using TileFlags = std::uint32_t;

inline constexpr TileFlags kTileFlipHorizontal = 0x80000000u;  // bit 31
inline constexpr TileFlags kTileFlipVertical = 0x40000000u;    // bit 30
inline constexpr TileFlags kTileFlipDiagonal = 0x20000000u;    // bit 29
inline constexpr TileFlags kTileFlipMask =
    kTileFlipHorizontal | kTileFlipVertical | kTileFlipDiagonal;
// Bit 28 is used by Tiled for hexagonal rotation; it is not part of the tile number either.
inline constexpr std::uint32_t kTileGidMask = 0x0fffffffu;

// Tile number without the flags.
inline constexpr std::uint32_t tileGid(std::uint32_t raw) {
    return raw & kTileGidMask;
}
// Only the three flip flags.
inline constexpr TileFlags tileFlags(std::uint32_t raw) {
    return raw & kTileFlipMask;
}

}  // namespace engine
