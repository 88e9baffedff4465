// Possible moves and the shuffle. The search tries, on the grid alone, every swap of two
// neighbouring movable pieces that a wall does not separate, and reports each swap that
// would complete a run. The shuffle deals the free pieces at random into the cells they
// hold when no such swap is left.
#include <algorithm>
#include <array>

#include "board/mMapBase.h"
#include "board/mMapItem.h"
#include "core/mMath.h"

namespace {

constexpr int kInnerLast = kBoardMaxCells - 2;

// The item parts of the board's words with a ring of zero cells around the map, so the run
// walks need no bound checks (a trial piece is never 0, so it never matches the ring or a
// cell outside the map).
struct SearchGrid {
    static constexpr int kSide = kBoardMaxCells + 2;
    static constexpr int kAcross = kSide;  // index step to the next column
    std::array<CellBits, kSide * kSide> items{};

    static int at(int x, int y) { return (x + 1) * kSide + (y + 1); }
    CellBits itemAt(int i) const { return items[static_cast<std::size_t>(i)]; }

    // How many cells from i on, one step at a time, hold id (i itself not counted).
    int run(CellBits id, int i, int step) const {
        int n = 0;
        while (itemAt(i + step * (n + 1)) == id) ++n;
        return n;
    }
};

// A piece the player could move: colour, little piece or key, in an unlocked cell.
bool movable(CellBits word) {
    const CellBits id = word & CELL_ID_MASK;
    if (!(word & CELL_OCCUPIED) || (word & CELL_LOCKED)) return false;
    return (id >= 1 && id <= 12) || id == TileGID_ITEM_Key;
}

// How far a trial piece's equal neighbours reach: left and right in its row, up and down
// in its column, and which of the two lines make a run.
struct Reach {
    int left = 0, right = 0, up = 0, down = 0;
    bool across = false, column = false;
};

// Whether the piece id, swapped into index i from its neighbour at i + from, completes a
// run. The grid is read unswapped: the neighbour's cell then holds the other piece, which
// differs from id, so no run reaches that way, and no other walk passes either cell.
// Most trials have no equal neighbour at all, so that is looked at first.
template <int from>
bool completesRun(const SearchGrid& g, CellBits id, int i, Reach& r) {
    constexpr int kA = SearchGrid::kAcross;
    const auto equal = [&g, id, i](int step) { return step != from && g.itemAt(i + step) == id; };
    const bool sideways = equal(-kA) || equal(kA);
    const bool upright = equal(-1) || equal(1);
    if (!sideways && !upright) return false;
    if (sideways) {
        r.left = from == -kA ? 0 : g.run(id, i, -kA);
        r.right = from == kA ? 0 : g.run(id, i, kA);
    }
    if (upright) {
        r.up = from == -1 ? 0 : g.run(id, i, -1);
        r.down = from == 1 ? 0 : g.run(id, i, 1);
    }
    r.across = r.left + r.right >= 2;
    r.column = r.up + r.down >= 2;
    return r.across || r.column;
}

// The list of a trial that completes a run: the row's pieces, then the column's; the trial
// piece itself is named at the cell (px, py) it stands in now. Made at its final size, so
// one allocation a list.
void appendList(std::vector<mMapBase::PointList>& out, const Reach& r, int x, int y, int px,
                int py) {
    const int acrossCount = r.across ? r.left + r.right + 1 : 0;
    const int columnCount = r.column ? r.up + r.down + (r.across ? 0 : 1) : 0;
    mMapBase::PointList& list =
        out.emplace_back(static_cast<std::size_t>(acrossCount + columnCount));
    engine::Vec2* point = list.data();
    const auto cell = [](int cx, int cy) {
        return engine::Vec2(static_cast<float>(cx), static_cast<float>(cy));
    };
    engine::Vec2* trialPoint = nullptr;
    if (r.across) {
        trialPoint = point + r.left;
        for (int c = x - r.left; c <= x + r.right; ++c) *point++ = cell(c, y);
    }
    if (r.column) {
        for (int row = y - r.up; row < y; ++row) *point++ = cell(x, row);
        if (!r.across) trialPoint = point++;
        for (int row = y + 1; row <= y + r.down; ++row) *point++ = cell(x, row);
    }
    *trialPoint = cell(px, py);
}

// One search: with no out it stops at the first trial that completes a run.
struct MoveSearch {
    SearchGrid g;
    std::vector<mMapBase::PointList>* out = nullptr;
    bool found = false;

    // The piece id swapped into (x, y) from (px, py); false once the search may stop.
    template <int from>
    bool trial(CellBits id, int x, int y, int px, int py) {
        Reach reach;
        if (!completesRun<from>(g, id, SearchGrid::at(x, y), reach)) return true;
        found = true;
        if (!out) return false;
        appendList(*out, reach, x, y, px, py);
        return true;
    }
};

// Runs the search and appends one list per trial piece that completes a run to out; with
// no out it stops at the first such trial. Answers whether any was found. Swaps are tried
// row by row, left to right, each cell with its right neighbour and then the one below;
// both cells must hold movable pieces (a neighbour in the map's outer ring need only be
// playable), the pieces must differ, and no wall may part them.
bool searchMoves(const mMapBase& board, std::vector<mMapBase::PointList>* out) {
    MoveSearch search;
    search.out = out;
    SearchGrid& g = search.g;
    const int cols = std::min(board.columns(), kBoardMaxCells);
    const int rows = std::min(board.rows(), kBoardMaxCells);
    for (int x = 0; x < cols; ++x) {
        for (int y = 0; y < rows; ++y) {
            const CellBits w = board.grid[static_cast<std::size_t>(x * kBoardMaxCells + y)];
            g.items[static_cast<std::size_t>(SearchGrid::at(x, y))] = w & CELL_ITEM_MASK;
        }
    }
    const auto wordAt = [&board](int x, int y) {
        return board.grid[static_cast<std::size_t>(x * kBoardMaxCells + y)];
    };
    const auto swapsWith = [](CellBits word, CellBits other, bool farInRing) {
        return (other & CELL_PLAYABLE) && (other & CELL_ITEM_MASK) != (word & CELL_ITEM_MASK) &&
               (farInRing || movable(other));
    };
    constexpr int kA = SearchGrid::kAcross;
    for (int y = 1; y < rows - 1; ++y) {
        for (int x = 1; x < cols - 1; ++x) {
            const CellBits word = wordAt(x, y);
            if (!movable(word)) continue;
            const CellBits item = word & CELL_ITEM_MASK;
            const CellBits right = wordAt(x + 1, y);
            if (!(word & CELL_WALL_RIGHT) && swapsWith(word, right, x + 1 > kInnerLast)) {
                const CellBits other = right & CELL_ITEM_MASK;
                if (!search.trial<kA>(other, x, y, x + 1, y) ||
                    !search.trial<-kA>(item, x + 1, y, x, y))
                    return search.found;
            }
            const CellBits below = wordAt(x, y + 1);
            if (!(word & CELL_WALL_BELOW) && swapsWith(word, below, y + 1 > kInnerLast)) {
                const CellBits other = below & CELL_ITEM_MASK;
                if (!search.trial<1>(other, x, y, x, y + 1) ||
                    !search.trial<-1>(item, x, y + 1, x, y))
                    return search.found;
            }
        }
    }
    return search.found;
}

}  // namespace

void mMapBase::check(std::vector<PointList>& out) {
    out.reserve(out.size() + 64);
    searchMoves(*this, &out);
}

bool mMapBase::hasPossibleMove() {
    return searchMoves(*this, nullptr);
}

void mMapBase::wash() {
    playBanner("jinglingxipai");
    std::array<int, kBoardMaxCells * kBoardMaxCells> marks{};
    const auto mark = [&marks](int x, int y) -> int& { return marks[x * kBoardMaxCells + y]; };
    std::vector<engine::RefPtr<mMapItem>> pool;
    pool.reserve(128);
    for (const auto& node : itemBox->getChildren()) {
        auto* item = static_cast<mMapItem*>(node.get());
        if (item->index < 1 || item->index > 12 || item->isFlying || item->isCollected ||
            item->isFrozen)
            continue;
        const int x = cellOf(item->getPos().x), y = cellOf(item->getPos().y);
        // A piece in a locked cell stays, whatever locked it.
        if (!isInMap(x, y) || (getCell(x, y) & CELL_LOCKED)) continue;
        pool.emplace_back(item);
        mark(x, y) = -1;
    }
    for (int j = 0; j < kBoardMaxCells; ++j) {
        for (int k = 0; k < kBoardMaxCells; ++k) {
            if (mark(k, j) != -1 || pool.empty()) continue;
            const auto r = static_cast<std::size_t>(mMath::random(static_cast<int>(pool.size())));
            engine::RefPtr<mMapItem> piece = pool[r];
            const engine::Vec2 old = piece->getPos();
            const int ox = cellOf(old.x), oy = cellOf(old.y);
            const CellBits saved = getCell(ox, oy) & CELL_ITEM_MASK;
            moveItemToBox(piece.get(), engine::Vec2(k, j));
            // The old cell already took its new piece: give it back its record.
            if (mark(ox, oy) == 1) addCellBits(ox, oy, saved | CELL_OCCUPIED);
            mark(k, j) = 1;
            pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(r));
        }
    }
    isStable = false;
    needCheckDelete = true;
}
