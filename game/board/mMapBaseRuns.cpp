// Run extents: how far equal pieces reach through a cell along its row or column. The
// comparison is on the whole item part of the cell words.
#include <cmath>

#include "board/mMapBase.h"

void mMapBase::getSameTiles_horizontal(int id, engine::Vec2 cell, int& start, int& end) const {
    const int x = static_cast<int>(std::floor(cell.x));
    const int y = static_cast<int>(std::floor(cell.y));
    start = end = x;
    if (id == 0) return;
    const CellBits want = static_cast<CellBits>(id);
    for (int c = x - 1; c >= 0 && (wordAt(c, y) & CELL_ITEM_MASK) == want; --c) start = c;
    for (int c = x + 1; c < columns() && (wordAt(c, y) & CELL_ITEM_MASK) == want; ++c) end = c;
}

void mMapBase::getSameTiles_vertical(int id, engine::Vec2 cell, int& start, int& end) const {
    const int x = static_cast<int>(std::floor(cell.x));
    const int y = static_cast<int>(std::floor(cell.y));
    start = end = y;
    if (id == 0) return;
    const CellBits want = static_cast<CellBits>(id);
    for (int r = y - 1; r >= 0 && (wordAt(x, r) & CELL_ITEM_MASK) == want; --r) start = r;
    for (int r = y + 1; r < rows() && (wordAt(x, r) & CELL_ITEM_MASK) == want; ++r) end = r;
}
