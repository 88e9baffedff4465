// Possible moves and the shuffle. The search tries, on the grid alone, every swap of two
// neighbouring movable pieces that a wall does not separate, and reports each swap that
// would complete a run. The shuffle deals the free pieces at random into the cells they
// hold when no such swap is left.
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "board/mMapBase.h"
#include "board/mMapItem.h"
#include "core/mMath.h"

namespace {

constexpr int kNoRight = 2;
constexpr int kNoDown = 4;
constexpr int kInnerLast = kBoardMaxCells - 2;

int toInt(float v) {
    return static_cast<int>(std::floor(v));
}

// The grid the search runs on: the board's words and their item parts, each with a ring
// of zero cells around the map, so the run walks need no bound checks (a trial piece is
// never 0, so it never matches the ring or a cell outside the map).
struct SearchGrid {
    static constexpr int kSide = kBoardMaxCells + 2;
    static constexpr int kAcross = kSide;  // index step to the next column
    std::array<CellBits, kSide * kSide> words{};
    std::array<CellBits, kSide * kSide> items{};

    static int at(int x, int y) { return (x + 1) * kSide + (y + 1); }
    CellBits word(int x, int y) const { return words[static_cast<std::size_t>(at(x, y))]; }
    CellBits item(int x, int y) const { return items[static_cast<std::size_t>(at(x, y))]; }
    CellBits itemAt(int i) const { return items[static_cast<std::size_t>(i)]; }

    // How far equal items reach from index i in steps of step, both ways.
    void reach(CellBits id, int i, int step, int& before, int& after) const {
        before = after = 0;
        while (itemAt(i - step * (before + 1)) == id) ++before;
        while (itemAt(i + step * (after + 1)) == id) ++after;
    }
};

// A piece the player could move: colour, little piece or key, in an unlocked cell.
bool movable(CellBits word) {
    const CellBits id = word & CELL_ID_MASK;
    if (!(word & CELL_OCCUPIED) || (word & CELL_LOCKED)) return false;
    return (id >= 1 && id <= 12) || id == TileGID_ITEM_Key;
}

// Runs the search and appends one list per trial piece that completes a run to out; with
// no out it stops at the first such trial. Answers whether any was found.
bool searchMoves(const mMapBase& board, std::vector<mMapBase::PointList>* out) {
    SearchGrid g;
    const int cols = std::min(board.columns(), kBoardMaxCells);
    const int rows = std::min(board.rows(), kBoardMaxCells);
    for (int x = 0; x < cols; ++x) {
        for (int y = 0; y < rows; ++y) {
            const CellBits w = board.grid[static_cast<std::size_t>(x * kBoardMaxCells + y)];
            const auto i = static_cast<std::size_t>(SearchGrid::at(x, y));
            g.words[i] = w;
            g.items[i] = w & CELL_ITEM_MASK;
        }
    }

    std::array<int, kBoardMaxCells * kBoardMaxCells + kBoardMaxCells> skip{};
    const auto ex = [&skip](int x, int y) -> int& {
        return skip[static_cast<std::size_t>((x + 1) * kBoardMaxCells + y)];
    };
    for (int y = 1; y <= kInnerLast; ++y) {
        for (int x = 1; x <= kInnerLast; ++x) {
            const CellBits word = g.word(x, y);
            if (!movable(word)) {
                ex(x, y) |= kNoRight | kNoDown;
                ex(x, y - 1) |= kNoDown;
                ex(x - 1, y) |= kNoRight;
            }
            const CellBits item = word & CELL_ITEM_MASK;
            if ((word & CELL_WALL_BELOW) || item == g.item(x, y + 1) ||
                !(g.word(x, y + 1) & CELL_PLAYABLE))
                ex(x, y) |= kNoDown;
            if ((word & CELL_WALL_RIGHT) || item == g.item(x + 1, y) ||
                !(g.word(x + 1, y) & CELL_PLAYABLE))
                ex(x, y) |= kNoRight;
        }
    }

    bool found = false;
    // The runs of the piece now standing at (x, y), reported at its present cell (px, py);
    // false once the search may stop.
    const auto trial = [&](int x, int y, int px, int py) {
        const int i = SearchGrid::at(x, y);
        const CellBits id = g.itemAt(i);
        // Most trials have no equal side neighbour at all.
        const bool sideways =
            g.itemAt(i - SearchGrid::kAcross) == id || g.itemAt(i + SearchGrid::kAcross) == id;
        const bool upright = g.itemAt(i - 1) == id || g.itemAt(i + 1) == id;
        if (!sideways && !upright) return true;
        int left = 0, right = 0, up = 0, down = 0;
        if (sideways) g.reach(id, i, SearchGrid::kAcross, left, right);
        if (upright) g.reach(id, i, 1, up, down);
        const bool across = left + right >= 2, column = up + down >= 2;
        if (!across && !column) return true;
        found = true;
        if (!out) return false;
        // Built in place at its final size: one allocation a list.
        mMapBase::PointList& list = out->emplace_back();
        list.reserve(static_cast<std::size_t>((across ? left + right + 1 : 0) +
                                              (column ? up + down + (across ? 0 : 1) : 0)));
        const auto add = [&](int cx, int cy) {
            if (cx == x && cy == y)
                list.emplace_back(static_cast<float>(px), static_cast<float>(py));
            else
                list.emplace_back(static_cast<float>(cx), static_cast<float>(cy));
        };
        if (across)
            for (int c = x - left; c <= x + right; ++c) add(c, y);
        if (column)
            for (int r = y - up; r <= y + down; ++r)
                if (!(across && r == y)) add(x, r);
        return true;
    };
    const auto swapItems = [&g](int ax, int ay, int bx, int by) {
        std::swap(g.items[static_cast<std::size_t>(SearchGrid::at(ax, ay))],
                  g.items[static_cast<std::size_t>(SearchGrid::at(bx, by))]);
    };
    for (int y = 1; y < rows - 1; ++y) {
        for (int x = 1; x < cols - 1; ++x) {
            if (!(ex(x, y) & kNoRight)) {
                swapItems(x, y, x + 1, y);
                const bool go = trial(x, y, x + 1, y) && trial(x + 1, y, x, y);
                swapItems(x, y, x + 1, y);
                if (!go) return found;
            }
            if (!(ex(x, y) & kNoDown)) {
                swapItems(x, y, x, y + 1);
                const bool go = trial(x, y, x, y + 1) && trial(x, y + 1, x, y);
                swapItems(x, y, x, y + 1);
                if (!go) return found;
            }
        }
    }
    return found;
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
        const int x = toInt(item->getPos().x), y = toInt(item->getPos().y);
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
            const int ox = toInt(old.x), oy = toInt(old.y);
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
