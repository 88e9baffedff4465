// Run extents: how far equal pieces reach through a cell along its row or column. The
// comparison is on the whole item part of the cell words.
#include <algorithm>

#include "board/mMapBase.h"

namespace {

// How far the grid reaches along one side: the map clipped to the grid's size.
int gridExtent(int mapCells) {
    return std::min(mapCells, kBoardMaxCells);
}

}  // namespace

void mMapBase::getSameTiles_horizontal(int id, engine::Vec2 cell, int& start, int& end) const {
    const int x = cellOf(cell.x), y = cellOf(cell.y);
    start = end = x;
    if (id == 0 || y < 0 || y >= gridExtent(rows())) return;
    const CellBits want = static_cast<CellBits>(id);
    const int cols = gridExtent(columns());
    // Cells outside the map read as empty and end the run.
    const auto same = [&](int c) {
        return c >= 0 && c < cols &&
               (grid[static_cast<std::size_t>(c * kBoardMaxCells + y)] & CELL_ITEM_MASK) == want;
    };
    for (int c = x - 1; same(c); --c) start = c;
    for (int c = x + 1; same(c); ++c) end = c;
}

void mMapBase::getSameTiles_vertical(int id, engine::Vec2 cell, int& start, int& end) const {
    const int x = cellOf(cell.x), y = cellOf(cell.y);
    start = end = y;
    if (id == 0 || x < 0 || x >= gridExtent(columns())) return;
    const CellBits want = static_cast<CellBits>(id);
    const int rowCount = gridExtent(rows());
    const CellBits* column = grid.data() + static_cast<std::size_t>(x * kBoardMaxCells);
    const auto same = [&](int r) {
        return r >= 0 && r < rowCount && (column[r] & CELL_ITEM_MASK) == want;
    };
    for (int r = y - 1; same(r); --r) start = r;
    for (int r = y + 1; same(r); ++r) end = r;
}
