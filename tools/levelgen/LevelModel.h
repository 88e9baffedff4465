#pragma once
// One level as the loader sees it: the stored tile numbers of each layer (flags included)
// and the string properties of the "data" object. Both the description parser and the
// TMX reader produce it; the validator and the TMX writer take it.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace levelgen {

// Tile numbers that mean something to the game.
inline constexpr std::uint32_t kTileCellA = 37;  // playable, checker tone 1
inline constexpr std::uint32_t kTileCellB = 38;  // playable, checker tone 2
inline constexpr std::uint32_t kTileLocked = 46;
inline constexpr std::uint32_t kTileSpawner = 47;
inline constexpr std::uint32_t kTileHole = 49;
inline constexpr std::uint32_t kTileKeyExit = 57;

// Piece and special ids (equal to their tile numbers).
inline constexpr int kIdIce = 20;
inline constexpr int kIdStick = 21;
inline constexpr int kIdStickCracked = 22;
inline constexpr int kIdGun = 23;
inline constexpr int kIdDiamond = 24;
inline constexpr int kIdBlocker3 = 19;
inline constexpr int kIdBlocker2 = 25;
inline constexpr int kIdBlocker1 = 26;
inline constexpr int kIdKey = 27;
inline constexpr int kIdAddNum = 31;
inline constexpr int kIdCross = 32;
inline constexpr int kIdColorDestroy = 33;

inline constexpr int kMaxBoardSide = 11;

// Rotation in degrees (0, 90, 180, 270) <-> Tiled's flip flags for that rotation.
std::uint32_t flagsForRotation(int degrees);
// The loader's reading of the flags: 0, 90, 180 or 270 for any combination.
int rotationForFlags(std::uint32_t raw);

inline bool isColourOrSmall(int id) {
    return id >= 1 && id <= 12;
}
inline bool isBlocker(int id) {
    return id == kIdBlocker3 || id == kIdBlocker2 || id == kIdBlocker1;
}
inline bool isStick(int id) {
    return id == kIdStick || id == kIdStickCracked;
}
inline bool isPowerUp(int id) {
    return id >= kIdAddNum && id <= kIdColorDestroy;
}

struct LevelModel {
    int number = -1;
    int width = 0;
    int height = 0;
    // Row-major from the top-left cell (index y * width + x), flags included.
    std::vector<std::uint32_t> bg;
    std::vector<std::uint32_t> collision;
    std::vector<std::uint32_t> item;
    std::vector<std::uint32_t> special;
    std::vector<std::uint32_t> special2;
    bool hasSpecial2 = false;
    // The "data" object's properties, in name order as Tiled writes them.
    std::map<std::string, std::string> properties;
    // Where it came from, for messages ("chapter01.txt:12" or a file name).
    std::string origin;

    void resize(int w, int h);
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    int index(int x, int y) const { return y * width + x; }
    bool isPlayable(int x, int y) const;
    std::uint32_t collisionAt(int x, int y) const;
    // Piece id of the item layer (flags removed); 0 outside or for a pool cell.
    int itemAt(int x, int y) const;
    std::string property(const std::string& name) const;
};

// The level file's resource name for a level number: "image/stage/Level_%d.tmx".
std::string levelFileName(int number);

}  // namespace levelgen
