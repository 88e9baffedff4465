/*
 * Converts between rotations and flip flags and gives bounds-checked reads of a level's layers.
 * Those reads yield 0 or false outside the grid, so callers can probe the neighbours of edge cells
 * without testing first.
 */
#include "levelgen/LevelModel.h"

#include "engine/tilemap/TileGid.h"

namespace levelgen {

std::uint32_t flagsForRotation(int degrees) {
    switch (degrees) {
        case 90:
            return engine::kTileFlipDiagonal | engine::kTileFlipHorizontal;
        case 180:
            return engine::kTileFlipHorizontal | engine::kTileFlipVertical;
        case 270:
            return engine::kTileFlipDiagonal | engine::kTileFlipVertical;
        default:
            return 0;
    }
}

int rotationForFlags(std::uint32_t raw) {
    // The diagonal bit marks a quarter turn, and the horizontal bit then picks 90 over 270.
    // Combinations that flagsForRotation() never returns still get an answer: horizontal alone
    // gives 0.
    if (raw & engine::kTileFlipDiagonal) return (raw & engine::kTileFlipHorizontal) ? 90 : 270;
    return (raw & engine::kTileFlipVertical) ? 180 : 0;
}

void LevelModel::resize(int w, int h) {
    width = w;
    height = h;
    // A zero or negative side gives empty layers, though width and height keep the values passed
    // in.
    const std::size_t n = static_cast<std::size_t>(w > 0 && h > 0 ? w * h : 0);
    for (auto* layer : {&bg, &collision, &item, &special, &special2}) layer->assign(n, 0);
}

bool LevelModel::isPlayable(int x, int y) const {
    if (!contains(x, y)) return false;
    const std::uint32_t gid = engine::tileGid(bg[index(x, y)]);
    return gid == kTileCellA || gid == kTileCellB;
}

std::uint32_t LevelModel::collisionAt(int x, int y) const {
    return contains(x, y) ? engine::tileGid(collision[index(x, y)]) : 0;
}

int LevelModel::itemAt(int x, int y) const {
    return contains(x, y) ? static_cast<int>(engine::tileGid(item[index(x, y)])) : 0;
}

std::string LevelModel::property(const std::string& name) const {
    auto it = properties.find(name);
    return it == properties.end() ? std::string() : it->second;
}

std::string levelFileName(int number) {
    return "image/stage/Level_" + std::to_string(number) + ".tmx";
}

}  // namespace levelgen
