// Gravity and refill: pieces drop straight through empty cells and holes, slide one cell
// diagonally into cells nothing can fill from above, and the spawners drop new pieces
// from the weighted pool. The grid changes at once; the piece animations follow.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "board/itemMaker.h"
#include "board/mMapBase.h"
#include "board/mMapItem.h"
#include "engine/actions/Actions.h"

namespace {

constexpr float kFallSpeed = 200;
constexpr float kSlideSpeed = 400;

// The row a piece in (x, y) falls to: the last free cell above the first piece, lock or
// wall below, never a hole; y itself when it cannot fall. It reads one column of the grid
// straight (cells off the map read as empty, as wordAt has them).
int blankRow(const mMapBase& b, int x, int y) {
    if (x < 0 || x >= b.columns() || x >= kBoardMaxCells) return y;
    const CellBits* column = &b.grid[static_cast<std::size_t>(x * kBoardMaxCells)];
    const int end = std::min(b.rows(), kBoardMaxCells);
    for (int i = std::max(y + 1, 0); i < end; ++i) {
        const CellBits word = column[i];
        int ty;
        if (word & CELL_VOID) continue;
        if (word & (CELL_OCCUPIED | CELL_LOCKED))
            ty = i - 1;
        else if (word & CELL_WALL_BELOW)
            ty = i;
        else
            continue;
        // A piece never rests in a hole.
        while (ty > y && ty >= 0 && (column[ty] & CELL_VOID)) --ty;
        return ty;
    }
    return y;
}

using Column = std::uint16_t;

constexpr Column rowBit(int y) {
    return static_cast<Column>(1u << y);
}

// What gravity reads of a cell, one 12-bit lane a property, so that a column's words
// shifted by their rows and or-ed together give every property's row mask at once.
enum Lane { kHole, kBlock, kWall, kOpen, kHeld, kLanes };
constexpr int kLaneBits = 12;
static_assert(kLanes * kLaneBits <= 64 && kBoardMaxCells < kLaneBits);

// The gravity bits of a word, packed: occupied, wall below, hole and lock from bit 10 on
// (four bits at 0, 2, 4 and 5), playable at 6.
constexpr unsigned gravityCode(CellBits word) {
    return ((word >> 10) & 0x3fu) | ((word >> 23) & 0x40u);
}

constexpr std::uint64_t lanesOf(unsigned code) {
    const CellBits word =
        (static_cast<CellBits>(code & 0x3fu) << 10) | (static_cast<CellBits>(code & 0x40u) << 23);
    const bool hole = word & CELL_VOID, taken = word & (CELL_OCCUPIED | CELL_LOCKED);
    const bool wall = word & CELL_WALL_BELOW;
    std::uint64_t lanes = 0;
    const auto set = [&lanes](Lane lane) { lanes |= std::uint64_t{1} << (lane * kLaneBits); };
    if (hole) set(kHole);
    if (!hole && taken) set(kBlock);                         // a fall stops above it
    if (!hole && !taken && wall) set(kWall);                 // a fall stops in it
    if ((word & CELL_PLAYABLE) && !taken) set(kOpen);        // a slide may end in it
    if (word & (CELL_WALL_BELOW | CELL_LOCKED)) set(kHeld);  // a piece in it stays
    return lanes;
}

constexpr std::array<std::uint64_t, 128> kLanesByCode = [] {
    std::array<std::uint64_t, 128> table{};
    for (unsigned code = 0; code < table.size(); ++code) table[code] = lanesOf(code);
    return table;
}();

// The lanes of a column's first `end` words, as kLanesByCode gives them row by row.
std::uint64_t columnLanes(const CellBits* words, int end) {
#if defined(__SSE2__)
    // Four words at a time, one bit of each moved to its sign: rows 0-3, 4-7 and 7-10.
    static_assert(kBoardMaxCells == 11);
    const std::uint64_t rows = rowBit(end) - 1u;
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(words));
    const __m128i middle = _mm_loadu_si128(reinterpret_cast<const __m128i*>(words + 4));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(words + 7));
    const auto rowsWith = [&](CellBits bit) -> std::uint64_t {
        const int toSign = 31 - std::countr_zero(bit);
        const auto signs = [toSign](__m128i v) {
            return static_cast<unsigned>(
                _mm_movemask_ps(_mm_castsi128_ps(_mm_sll_epi32(v, _mm_cvtsi32_si128(toSign)))));
        };
        return (signs(low) | signs(middle) << 4 | signs(high) << 7) & rows;
    };
    const std::uint64_t hole = rowsWith(CELL_VOID);
    const std::uint64_t taken = rowsWith(CELL_OCCUPIED) | rowsWith(CELL_LOCKED);
    const std::uint64_t wall = rowsWith(CELL_WALL_BELOW);
    const std::uint64_t held = wall | rowsWith(CELL_LOCKED);
    const std::uint64_t open = rowsWith(CELL_PLAYABLE) & ~taken;
    const auto at = [](std::uint64_t r, Lane which) { return r << (which * kLaneBits); };
    return at(hole, kHole) | at(taken & ~hole, kBlock) | at(wall & ~hole & ~taken, kWall) |
           at(open, kOpen) | at(held, kHeld);
#else
    std::uint64_t packed = 0;
    for (int y = 0; y < end; ++y) packed |= kLanesByCode[gravityCode(words[y])] << y;
    return packed;
#endif
}

// Whether two columns of grid words are the same.
bool sameColumn(const CellBits* a, const CellBits* b) {
#if defined(__SSE2__)
    static_assert(kBoardMaxCells == 11 && sizeof(CellBits) == 4);
    const auto equalAt = [a, b](int from) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + from));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + from));
        return _mm_cmpeq_epi32(x, y);
    };
    const __m128i all = _mm_and_si128(_mm_and_si128(equalAt(0), equalAt(4)), equalAt(7));
    return _mm_movemask_epi8(all) == 0xffff;
#else
    return std::memcmp(a, b, kBoardMaxCells * sizeof(CellBits)) == 0;
#endif
}

Column lane(std::uint64_t lanes, Lane which) {
    return static_cast<Column>((lanes >> (which * kLaneBits)) & ((1u << kLaneBits) - 1));
}

// The rows whose first cell below that is not a hole is in `cells`: holes pass the answer
// up from below (row y + 1 is below row y).
Column firstPastHoles(Column cells, Column holes) {
    if (holes == 0) return static_cast<Column>(cells >> 1);  // most columns have none
    Column found = cells, through = holes;
    for (int step = 1; step < kBoardMaxCells; step *= 2) {
        found |= through & static_cast<Column>(found >> step);
        through &= static_cast<Column>(through >> step);
    }
    return static_cast<Column>(found >> 1);
}

// The rows of one column a piece would drop straight from (blankRow's rule): the first
// cell below that is not a hole is a wall's cell, which it enters, or an empty cell with
// a piece, lock or wall somewhere further down to stop on.
Column straightFalls(std::uint64_t lanes, int end) {
    const Column holes = lane(lanes, kHole), walls = lane(lanes, kWall);
    const Column stops = lane(lanes, kBlock) | walls;
    const Column empty = static_cast<Column>(~(holes | stops) & (rowBit(end) - 1));
    const Column aboveLowestStop = stops ? static_cast<Column>(std::bit_floor(stops) - 1) : 0;
    return firstPastHoles(walls, holes) | (firstPastHoles(empty, holes) & aboveLowestStop);
}

// Whether the walk has to try a piece in this cell: always off the 11 by 11 grid.
// The bounds are tested on the floats, so that inside them truncation is the floor.
bool mayMove(const mMapBase::CellColumns& cells, engine::Vec2 cell) {
    constexpr auto kEdge = static_cast<float>(kBoardMaxCells);
    if (!(cell.x >= 0 && cell.y >= 0 && cell.x < kEdge && cell.y < kEdge)) return true;
    const int x = static_cast<int>(cell.x), y = static_cast<int>(cell.y);
    return (cells[static_cast<std::size_t>(x)] & rowBit(y)) != 0;
}

// Whether a fall from above stops on or in the cell, as blankRow reads it.
bool stopsFalls(CellBits word) {
    return !(word & CELL_VOID) && (word & (CELL_OCCUPIED | CELL_LOCKED | CELL_WALL_BELOW));
}

// The rows above a cell whose fall reads it: up to the first stop above, whose own piece
// reads down past it, while the rows over that stop never read further than it.
void markFallsAbove(mMapBase::CellColumns& cells, const mMapBase& b, int x, int y) {
    int top = y - 1;
    while (top > 0 && !stopsFalls(b.wordAt(x, top))) --top;
    if (top < 0) return;
    cells[static_cast<std::size_t>(x)] |= static_cast<Column>((rowBit(y) - 1) & ~(rowBit(top) - 1));
}

// A piece entered the cell: only falls onto it change, as no slide ends in a taken cell.
void markEntered(mMapBase::CellColumns& cells, const mMapBase& b, int x, int y) {
    if (x < 0 || y < 0 || x >= kBoardMaxCells || y >= kBoardMaxCells) return;
    markFallsAbove(cells, b, x, y);
}

// A piece left the cell: falls into it, and slides into it from the row above the next
// columns, which pass the wall, hole or lock above it (fixed bits, no fall changes them).
void markLeft(mMapBase::CellColumns& cells, const mMapBase& b, int x, int y) {
    if (x < 0 || y < 0 || x >= kBoardMaxCells || y >= kBoardMaxCells) return;
    markFallsAbove(cells, b, x, y);
    if (y == 0 || !(b.wordAt(x, y - 1) & (CELL_WALL_BELOW | CELL_VOID | CELL_LOCKED))) return;
    if (x > 0) cells[static_cast<std::size_t>(x - 1)] |= rowBit(y - 1);
    if (x + 1 < kBoardMaxCells) cells[static_cast<std::size_t>(x + 1)] |= rowBit(y - 1);
}

constexpr std::uint32_t kAnyCell = mMapItem::kOffGrid;

// The list's word for a piece's cell: off the grid mayMove lets every piece through, and an
// animating piece has more to do than fall.
std::uint32_t listedCell(const mMapItem& item) {
    return item.inMove || item.needDropAnim ? kAnyCell : item.gridCell;
}

}  // namespace

mMapBase::CellColumns mMapBase::movableCells() const {
    const int cols = std::min(columns(), kBoardMaxCells);
    const int end = std::min(rows(), kBoardMaxCells);
    unsigned reread = 0;  // bit x: column x read anew
    if (cols != gravityColumnsRead || end != gravityRowsRead) {
        gravityColumns = {};
        gravityColumnsRead = cols;
        gravityRowsRead = end;
        for (int x = 0; x < cols; ++x) readGravityColumn(x);
        reread = (1u << kBoardMaxCells) - 1;
    } else {
        // A pass moves a few pieces: most columns read as the last time.
        const bool writesKnown = passWrites.active && passWrites.columnsKnown;
        for (int x = 0; x < cols; ++x) {
            const auto at = static_cast<std::size_t>(x);
            if (writesKnown && passWrites.readAt[at] == passWrites.perColumn[at]) continue;
            if (!sameColumn(gravityColumns[at].words.data(), grid.data() + x * kBoardMaxCells)) {
                readGravityColumn(x);
                reread |= 1u << x;
            }
        }
    }
    if (passWrites.active) {
        passWrites.readAt = passWrites.perColumn;
        passWrites.columnsKnown = true;
    }
    // A column's cells read its own words and its neighbours': only those next to a column
    // read anew change.
    unsigned touched = (reread | reread << 1 | reread >> 1) & ((1u << kBoardMaxCells) - 1);
    for (; touched != 0; touched &= touched - 1) {
        const int x = std::countr_zero(touched);
        gravityMovable[static_cast<std::size_t>(x)] = movableInColumn(x);
    }
    return gravityMovable;
}

mMapBase::CellColumns::value_type mMapBase::movableInColumn(int x) const {
    // Columns past the map read as nothing (their cache is cleared with the map's size).
    const auto lanesAt = [this](int cx) -> std::uint64_t {
        return cx < 0 || cx >= gravityColumnsRead
                   ? 0
                   : gravityColumns[static_cast<std::size_t>(cx)].lanes;
    };
    // A slide from (x, y) passes a wall, hole or lock at (sx, y) into a free cell below it.
    const auto slideInto = [&lanesAt](int sx) -> Column {
        const std::uint64_t l = lanesAt(sx);
        return (lane(l, kHeld) | lane(l, kHole)) & static_cast<Column>(lane(l, kOpen) >> 1);
    };
    // Columns past the map's right edge get their slides too: a piece there slides back in.
    const Column falls =
        x < gravityColumnsRead ? gravityColumns[static_cast<std::size_t>(x)].falls : 0;
    const Column held = lane(lanesAt(x), kHeld);
    return (falls | slideInto(x - 1) | slideInto(x + 1)) & static_cast<Column>(~held);
}

void mMapBase::readGravityColumn(int x) const {
    GravityColumn& cached = gravityColumns[static_cast<std::size_t>(x)];
    const auto column = grid.begin() + x * kBoardMaxCells;
    std::copy(column, column + kBoardMaxCells, cached.words.begin());
    const std::uint64_t packed = columnLanes(cached.words.data(), gravityRowsRead);
    cached.lanes = packed;
    cached.falls = straightFalls(packed, gravityRowsRead);
}

engine::Vec2 mMapBase::getBlankPos(int x, int y) const {
    return engine::Vec2(x, blankRow(*this, x, y));
}

bool mMapBase::fallDown(mMapItem* item) {
    if (!item) return false;
    int tx = 0, ty = 0;
    return fallFromCell(item, cellOf(item->getPos().x), cellOf(item->getPos().y), tx, ty);
}

bool mMapBase::fallFromCell(mMapItem* item, int x, int y, int& tx, int& ty) {
    if (wordAt(x, y) & (CELL_WALL_BELOW | CELL_LOCKED)) return false;
    const int targetRow = blankRow(*this, x, y);
    if (targetRow > y) {
        tx = x;
        ty = targetRow;
        moveToCell(item, x, y, tx, ty);
        return true;
    }
    const auto slideInto = [this, x, y](int side) {
        const int sx = x + side;
        if (sx < 0 || sx >= columns() || y + 1 >= rows()) return false;
        if (!(wordAt(sx, y) & (CELL_WALL_BELOW | CELL_VOID | CELL_LOCKED))) return false;
        const CellBits below = wordAt(sx, y + 1);
        return !(below & (CELL_OCCUPIED | CELL_LOCKED)) && (below & CELL_PLAYABLE);
    };
    for (int side : {-1, 1}) {
        if (!slideInto(side)) continue;
        item->fallSpeed = kSlideSpeed;
        tx = x + side;
        ty = y + 1;
        moveToCell(item, x, y, tx, ty);
        return true;
    }
    return false;
}

void mMapBase::moveItemToBox(mMapItem* item, engine::Vec2 to) {
    if (!item) return;
    const engine::Vec2 from = item->getPos();
    placeMovedItem(item, cellOf(from.x), cellOf(from.y), cellOf(to.x), cellOf(to.y), to, tagOf(to));
}

void mMapBase::moveToCell(mMapItem* item, int fx, int fy, int tx, int ty) {
    const engine::Vec2 to(static_cast<float>(tx), static_cast<float>(ty));
    placeMovedItem(item, fx, fy, tx, ty, to, tagOfCell(tx, ty));
}

void mMapBase::placeMovedItem(mMapItem* item, int fx, int fy, int tx, int ty, engine::Vec2 to,
                              int tag) {
    noteColumnWrite(fx);
    noteColumnWrite(tx);
    // The old cell keeps its fixed bits alone; the new one is taken and holds the piece's id.
    // Cells off the map are not written.
    if (isInMap(fx, fy)) {
        CellBits& left = grid[cellIndex(fx, fy)];
        left = left & ~CELL_OCCUPIED & CELL_FIXED_MASK;
    }
    if (isInMap(tx, ty)) {
        CellBits& entered = grid[cellIndex(tx, ty)];
        entered = ((entered | CELL_OCCUPIED) & CELL_FIXED_MASK) |
                  (static_cast<CellBits>(item->index) & CELL_ID_MASK);
    }
    const engine::Vec2 centre = cellCentre(to);
    const engine::Vec2 end(centre.x, centre.y - item->getContentSize().height / 2);
    mMapItem::_MOVE_KIND kind;
    if (ty == fy)
        kind = tx > fx ? mMapItem::MOVE_KIND_RIGHT : mMapItem::MOVE_KIND_LEFT;
    else
        kind = ty > fy ? mMapItem::MOVE_KIND_DOWN : mMapItem::MOVE_KIND_UP;
    if (logicOnly) {
        item->landAt(end, kind);
    } else {
        const engine::Vec2 now = item->getPosition();
        const float speed = item->fallSpeed > 0 ? item->fallSpeed : kFallSpeed;
        const float duration = std::hypot(end.x - now.x, end.y - now.y) / speed;
        item->startMoveAction(engine::MoveTo::create(duration, end).get(), kind);
    }
    item->setTag(tag);
    item->setPos(to);
    needCheckDelete = true;
}

bool mMapBase::allItemStand() const {
    for (const auto& node : itemBox->getChildren())
        if (static_cast<const mMapItem*>(node.get())->isDropAnim) return false;
    return true;
}

bool mMapBase::checkMove() {
    if (logicOnly) {
        // Moves land at once, so the passes that the animated board spreads over its
        // frames run here back to back until nothing falls or enters any more.
        // Pieces that still animate on their own (a flight, a ghost's walk) keep the board
        // moving as they do on an animated board.
        // A grid that a pass has already found at rest, with no piece animating, stays at
        // rest: the pass reads nothing but the grid then.
        if (quietGridValid && grid == quietGrid && !anyPieceAnimating()) {
            isBoardMoving = false;
            return false;
        }
        pieceWalk.active = true;
        piecesListed = false;
        startPassWrites();
        for (int pass = 0; pass < kMaxLogicPasses; ++pass) {
            passChanges = 0;
            passDrew = false;
            gravityPass();
            if (passChanges == 0) break;
        }
        pieceWalk.active = false;
        passWrites.active = false;
        passWrites.columnsKnown = false;
        // A spawner that found no piece to fit may find one once the tutorial or the ghost
        // count changes, so that rest is not taken for granted.
        quietGridValid = passChanges == 0 && !isBoardMoving && !passDrew;
        if (quietGridValid) quietGrid = grid;
        return isBoardMoving;
    }
    return gravityPass();
}

bool mMapBase::anyPieceAnimating() const {
    for (const auto& node : itemBox->getChildren()) {
        const auto* item = static_cast<const mMapItem*>(node.get());
        if (!item->isCollected && (item->inMove || item->needDropAnim)) return true;
    }
    return false;
}

bool mMapBase::gravityPass() {
    isBoardMoving = false;
    // Only pieces in cells marked here, or next to a cell a piece has left or entered
    // since, can move; fallDown would answer false for the rest.
    CellColumns movable = movableCells();
    if (pieceWalk.active)
        walkListedPieces(movable);
    else
        walkAllPieces(movable);
    tryMakeItem();
    return isBoardMoving;
}

bool mMapBase::tryFall(mMapItem* item, CellColumns& movable) {
    if (item->isCollected) return false;  // off the board, waiting to be scored
    if (item->inMove) {
        isBoardMoving = true;
        needCheckDelete = true;
        return false;
    }
    const engine::Vec2 from = item->getPos();
    if (from.x >= 0 && item->needDropAnim) item->playDropAnim();
    const bool moved = mayMove(movable, from) && fallDown(item);
    if (moved) {
        ++passChanges;
        const engine::Vec2 to = item->getPos();
        markLeft(movable, *this, cellOf(from.x), cellOf(from.y));
        markEntered(movable, *this, cellOf(to.x), cellOf(to.y));
    }
    if (!isBoardMoving) isBoardMoving = moved;
    if (isBoardMoving) needCheckDelete = true;
    return moved;
}

bool mMapBase::tryFallInCell(mMapItem* item, int x, int y, CellColumns& movable) {
    // tryFall for a listed piece the walk found in a movable cell of the grid.
    if (item->isCollected) return false;
    if (item->inMove) {
        isBoardMoving = true;
        needCheckDelete = true;
        return false;
    }
    if (item->needDropAnim) item->playDropAnim();
    int tx = x, ty = y;
    const bool moved = fallFromCell(item, x, y, tx, ty);
    if (moved) {
        ++passChanges;
        markLeft(movable, *this, x, y);
        // A straight fall ends on a stop that was there before it: the cell it enters opens
        // no fall to anyone, and the cells it passed hold no piece.
        if (tx != x) markEntered(movable, *this, tx, ty);
    }
    if (!isBoardMoving) isBoardMoving = moved;
    if (isBoardMoving) needCheckDelete = true;
    return moved;
}

void mMapBase::walkAllPieces(CellColumns& movable) {
    // A fall may reorder nothing, but hold the pieces while the pass walks them.
    const auto& children = itemBox->getChildren();
    for (std::size_t i = 0; i < children.size(); ++i)
        tryFall(static_cast<mMapItem*>(children[i].get()), movable);
}

// --- the listed walk of a logic-only checkMove ---------------------------------------------
// A piece the listed walk leaves out is one the walk of all would find standing, not
// animating, in a cell not marked movable: a piece whose try does nothing. Between passes
// only falls, landings (which clear the animation flags) and new pieces change a piece, and
// the list follows each of them.

void mMapBase::PieceWalk::begin(std::size_t pieces) {
    static_assert(kAnywhere == kAnyCell);
    items.resize(pieces);
    cells.resize(pieces);
    rows = {};
    anywhere = 0;
}

void mMapBase::PieceWalk::end(std::size_t count) {
    items.resize(count);
    cells.resize(count);
    active = true;
}

void mMapBase::listPieces() {
    const auto& children = itemBox->getChildren();
    pieceWalk.begin(children.size());
    std::size_t count = 0;
    for (const auto& node : children) {
        auto* item = static_cast<mMapItem*>(node.get());
        if (item->isCollected) continue;  // never tried again
        const std::uint32_t cell = listedCell(*item);
        pieceWalk.items[count] = item;
        pieceWalk.cells[count] = cell;
        pieceWalk.note(cell);
        ++count;
    }
    pieceWalk.end(count);
    piecesListed = true;
}

void mMapBase::listAndWalkPieces(CellColumns& movable) {
    // listPieces and the listed walk at once: a try changes no piece but the one tried, so
    // each piece is listed as the list made before the walk would have it. A try neither
    // adds nor takes off a piece, so the children and the list stay where they are.
    const auto& children = itemBox->getChildren();
    const std::size_t pieces = children.size();
    pieceWalk.begin(pieces);
    const engine::RefPtr<engine::Node>* child = children.data();
    mMapItem** listed = pieceWalk.items.data();
    std::uint32_t* cells = pieceWalk.cells.data();
    std::size_t count = 0;
    for (std::size_t at = 0; at < pieces; ++at) {
        auto* item = static_cast<mMapItem*>(child[at].get());
        if (item->isCollected) continue;  // never tried again
        std::uint32_t cell = listedCell(*item);
        if (cell != kAnyCell) {
            const auto x = static_cast<std::size_t>(cell >> 16);
            const auto row = static_cast<Column>(cell);
            pieceWalk.rows[x] |= row;
            if ((movable[x] & row) &&
                tryFallInCell(item, static_cast<int>(x), std::countr_zero(row), movable)) {
                cell = listedCell(*item);
                pieceWalk.note(cell);
            }
        } else {
            ++pieceWalk.anywhere;
            tryFall(item, movable);
        }
        listed[count] = item;
        cells[count] = cell;
        ++count;
    }
    pieceWalk.end(count);
    piecesListed = true;
}

bool mMapBase::anyPieceTriedAnywhere() const {
    for (const auto& node : itemBox->getChildren()) {
        const auto* item = static_cast<const mMapItem*>(node.get());
        if (!item->isCollected && listedCell(*item) == kAnyCell) return true;
    }
    return false;
}

void mMapBase::listNewPiece(mMapItem* item) {
    auto& items = pieceWalk.items;
    // A new piece comes last among the pieces of its z.
    std::size_t at = items.size();
    while (at > 0 && engine::Node::drawsBefore(item, items[at - 1])) --at;
    const auto offset = static_cast<std::ptrdiff_t>(at);
    items.insert(items.begin() + offset, item);
    const std::uint32_t cell = listedCell(*item);
    pieceWalk.cells.insert(pieceWalk.cells.begin() + offset, cell);
    pieceWalk.note(cell);
}

bool mMapBase::PieceWalk::triesNobody(const CellColumns& movable) const {
    if (anywhere > 0) return false;
    std::uint16_t tried = 0;
    for (std::size_t x = 0; x < movable.size(); ++x) tried |= movable[x] & rows[x];
    return tried == 0;
}

void mMapBase::walkListedPieces(CellColumns& movable) {
    // Before the list is made nothing has moved: with no cell movable, only the pieces tried
    // wherever they stand would be tried.
    if (!piecesListed) {
        const bool anyMovable =
            std::any_of(movable.begin(), movable.end(), [](Column rows) { return rows != 0; });
        if (!anyMovable && !anyPieceTriedAnywhere()) return;
        listAndWalkPieces(movable);
        return;
    }
    // Only a fall marks more cells movable: with nobody to try at the start, nobody falls.
    if (pieceWalk.triesNobody(movable)) return;
    // The movable cells and, past them, the column of the pieces tried anywhere with every
    // row: one test picks out each piece the pass tries. Only a move marks more cells.
    std::array<Column, kBoardMaxCells + 1> tried{};
    const auto readMovable = [&tried, &movable] {
        std::copy(movable.begin(), movable.end(), tried.begin());
    };
    readMovable();
    tried[kBoardMaxCells] = static_cast<Column>(kAnyCell);
    const std::size_t count = pieceWalk.items.size();
    std::uint32_t* cells = pieceWalk.cells.data();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t cell = cells[i];
        if (!(tried[cell >> 16] & cell)) continue;
        mMapItem* item = pieceWalk.items[i];
        if (cell == kAnyCell) {
            if (tryFall(item, movable)) readMovable();
            continue;
        }
        const int x = static_cast<int>(cell >> 16);
        const int y = std::countr_zero(static_cast<Column>(cell));
        if (!tryFallInCell(item, x, y, movable)) continue;
        readMovable();
        cells[i] = listedCell(*item);
        pieceWalk.note(cells[i]);
    }
}

// --- the grid writes of a logic-only checkMove's passes -------------------------------------

void mMapBase::startPassWrites() {
    passWrites.active = true;
    passWrites.columnsKnown = false;
    passWrites.perColumn = {};
    if (passWrites.spawnersVersion != makerBox->getChildrenVersion() ||
        passWrites.spawnerMoves != itemMaker::moves())
        readSpawners();
    for (PassWrites::Spawner& spawner : passWrites.spawners) spawner.idleAt = kUnknownWrites;
}

void mMapBase::readSpawners() {
    const auto& makers = makerBox->getChildren();
    passWrites.spawners.resize(makers.size());
    PassWrites::Spawner* spawner = passWrites.spawners.data();
    for (const auto& node : makers) {
        const engine::Vec2 s = static_cast<const itemMaker*>(node.get())->getPos();
        spawner->x = cellOf(s.x);
        spawner->y = cellOf(s.y);
        spawner->counted = spawner->x >= 0 && spawner->x < kBoardMaxCells;
        ++spawner;
    }
    passWrites.spawnersVersion = makerBox->getChildrenVersion();
    passWrites.spawnerMoves = itemMaker::moves();
}

void mMapBase::noteEveryColumnWritten() {
    for (auto& count : passWrites.perColumn) ++count;
}

int mMapBase::drawRefillId(engine::Vec2 landing) {
    const auto fits = [this, landing](int id) {
        if (id == 0) return false;
        if (isGhostId(id) && ghostCount > 5) return false;
        if (level == 61 && help && id == TileGID_ITEM_Normal3) return false;
        int s = 0, e = 0;
        getSameTiles_horizontal(id, landing, s, e);
        if (e - s >= 2) return false;
        getSameTiles_vertical(id, landing, s, e);
        return e - s < 2;
    };
    for (int i = 0; i < kRefillDraws; ++i) {
        const int id = itemMaker::getItemId(itemPool.ids, itemPool.weights);
        if (fits(id)) return id;
    }
    // The pool keeps missing here (a narrow pool): the first of its ids that fits, if any.
    for (std::size_t i = 0; i < itemPool.ids.size() && i < itemPool.weights.size(); ++i) {
        const float before = i == 0 ? 0.0f : itemPool.weights[i - 1];
        if (itemPool.weights[i] > before && fits(itemPool.ids[i])) return itemPool.ids[i];
    }
    return 0;
}

bool mMapBase::dropsStraightIn(int id, int sx, int sy) const {
    // A bare plain piece that would enter the spawner's cell and fall on at once; a wall
    // under the cell or a blocker's lock keeps it there.
    return logicOnly && !isSelfActingId(id) && !isBlockerId(id) && isInMap(sx, sy) &&
           !(wordAt(sx, sy) & CELL_WALL_BELOW);
}

void mMapBase::dropNewPiece(mMapItem* item, int sx, int sy, int landingRow) {
    // addItemToBox at the spawner and the fall to the landing row, as they leave things: the
    // spawner's cell keeps its fixed bits, the piece stands landed in the landing cell.
    const engine::Vec2 landing(static_cast<float>(sx), static_cast<float>(landingRow));
    enterItemBox(item, landing, tagOfCell(sx, landingRow));
    noteColumnWrite(sx);  // entering the spawner's cell
    noteColumnWrite(sx);  // leaving it
    noteColumnWrite(sx);  // landing
    CellBits& left = grid[cellIndex(sx, sy)];
    left = left & ~CELL_OCCUPIED & CELL_FIXED_MASK;
    CellBits& entered = grid[cellIndex(sx, landingRow)];
    entered = ((entered | CELL_OCCUPIED) & CELL_FIXED_MASK) |
              (static_cast<CellBits>(item->index) & CELL_ID_MASK);
    item->landAt(item->getPosition(), mMapItem::MOVE_KIND_DOWN);
    needCheckDelete = true;
}

bool mMapBase::readColumnHolds(int x, int y) const {
    // The column as movableCells last read it is the grid's while no pass has written it
    // since.
    if (!passWrites.columnsKnown || x < 0 || x >= gravityColumnsRead || y < 0 ||
        y >= gravityRowsRead)
        return false;
    const auto at = static_cast<std::size_t>(x);
    return passWrites.readAt[at] == passWrites.perColumn[at];
}

bool mMapBase::waitsByReadColumn(int sx, int sy) const {
    // The read column's straight falls are blankRow's answer for every row.
    if (!readColumnHolds(sx, sy)) return false;
    const GravityColumn& read = gravityColumns[static_cast<std::size_t>(sx)];
    const bool taken = read.words[static_cast<std::size_t>(sy)] & (CELL_OCCUPIED | CELL_LOCKED);
    return taken || !(read.falls & rowBit(sy));
}

void mMapBase::tryMakeItem() {
    const auto& makers = makerBox->getChildren();
    // While a logic-only checkMove counts its writes, the spawners' cells are known.
    PassWrites::Spawner* known = passWrites.active && passWrites.spawners.size() == makers.size()
                                     ? passWrites.spawners.data()
                                     : nullptr;
    const auto& writes = passWrites.perColumn;
    for (std::size_t at = 0; at < makers.size(); ++at) {
        PassWrites::Spawner* spawner = known ? known + at : nullptr;
        int sx = 0, sy = 0;
        std::uint32_t columnWrites = 0;
        if (spawner) {
            sx = spawner->x;
            sy = spawner->y;
            if (spawner->counted) columnWrites = writes[static_cast<std::size_t>(sx)];
            // Its column reads as when it last waited: it waits again.
            if (spawner->counted && spawner->idleAt == columnWrites) continue;
        } else {
            const engine::Vec2 cell = static_cast<itemMaker*>(makers[at].get())->getPos();
            sx = cellOf(cell.x);
            sy = cellOf(cell.y);
        }
        if (spawner && spawner->counted && waitsByReadColumn(sx, sy)) {
            spawner->idleAt = columnWrites;
            continue;
        }
        // A spawner whose own cell still holds a piece (or is locked) waits.
        const int landingRow =
            wordAt(sx, sy) & (CELL_OCCUPIED | CELL_LOCKED) ? sy : blankRow(*this, sx, sy);
        if (landingRow <= sy) {
            if (spawner && spawner->counted) spawner->idleAt = columnWrites;
            continue;
        }
        const engine::Vec2 s = static_cast<itemMaker*>(makers[at].get())->getPos();
        const engine::Vec2 landing(sx, landingRow);
        passDrew = true;
        // The list is of the pieces before this one came.
        listPiecesIfNeeded();
        const int id = drawRefillId(landing);
        if (id == 0) continue;
        engine::RefPtr<mMapItem> item = makePiece(id);
        if (!item) continue;
        if (dropsStraightIn(id, sx, sy)) {
            dropNewPiece(item.get(), sx, sy, landingRow);
        } else {
            addItemToBox(s, item.get());
            // A bare plain piece writes its own cell alone; the others may do more as they
            // enter.
            if (isSelfActingId(id) || !logicOnly)
                noteEveryColumnWritten();
            else
                noteColumnWrite(sx);
            fallDown(item.get());
        }
        if (pieceWalk.active && item->getParent() == itemBox) listNewPiece(item.get());
        ++passChanges;
        // The new piece is on its way down: the board is moving.
        isBoardMoving = true;
    }
}
