// Possible moves and the shuffle. The search tries, on the grid alone, every swap of two
// neighbouring movable pieces that a wall does not separate, and reports each swap that
// would complete a run. The shuffle deals the free pieces at random into the cells they
// hold when no such swap is left.
#include <array>
#include <cmath>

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

// The grid word cache the search runs on: the board's words plus a ring of zero words, so
// the run walks need no bound checks.
struct SearchGrid {
    static constexpr int kSide = kBoardMaxCells + 2;
    std::array<CellBits, kSide * kSide> words{};
    int cols = 0, rows = 0;

    CellBits& at(int x, int y) { return words[(x + 1) * kSide + (y + 1)]; }
    CellBits item(int x, int y) { return at(x, y) & CELL_ITEM_MASK; }

    // Extent of the run of id through (x, y) along a direction, the cell itself counted.
    void run(CellBits id, int x, int y, int dx, int dy, int& start, int& end) {
        int s = dx ? x : y, e = s;
        for (int i = 1;; ++i) {
            const int cx = x - dx * i, cy = y - dy * i;
            if (cx < 0 || cy < 0 || item(cx, cy) != id) break;
            --s;
        }
        for (int i = 1;; ++i) {
            const int cx = x + dx * i, cy = y + dy * i;
            if (cx >= cols || cy >= rows || item(cx, cy) != id) break;
            ++e;
        }
        start = s;
        end = e;
    }
};

// A piece the player could move: colour, little piece or key, in an unlocked cell.
bool movable(CellBits word) {
    const CellBits id = word & CELL_ID_MASK;
    if (!(word & CELL_OCCUPIED) || (word & CELL_LOCKED)) return false;
    return (id >= 1 && id <= 12) || id == TileGID_ITEM_Key;
}

// Runs the search; report(list) is called per found list (the list is built only when
// wanted) and answers whether to go on.
template <class Report>
void searchMoves(const mMapBase& board, bool wantLists, Report&& report) {
    SearchGrid g;
    g.cols = std::min(board.columns(), kBoardMaxCells);
    g.rows = std::min(board.rows(), kBoardMaxCells);
    for (int x = 0; x < g.cols; ++x)
        for (int y = 0; y < g.rows; ++y) g.at(x, y) = board.grid[x * kBoardMaxCells + y];

    std::array<int, kBoardMaxCells * kBoardMaxCells + kBoardMaxCells> skip{};
    const auto ex = [&skip](int x, int y) -> int& {
        return skip[static_cast<std::size_t>((x + 1) * kBoardMaxCells + y)];
    };
    for (int y = 1; y <= kInnerLast; ++y) {
        for (int x = 1; x <= kInnerLast; ++x) {
            const CellBits word = g.at(x, y);
            if (!movable(word)) {
                ex(x, y) |= kNoRight | kNoDown;
                ex(x, y - 1) |= kNoDown;
                ex(x - 1, y) |= kNoRight;
            }
            const CellBits item = word & CELL_ITEM_MASK;
            if ((word & CELL_WALL_BELOW) || item == g.item(x, y + 1) ||
                !(g.at(x, y + 1) & CELL_PLAYABLE))
                ex(x, y) |= kNoDown;
            if ((word & CELL_WALL_RIGHT) || item == g.item(x + 1, y) ||
                !(g.at(x + 1, y) & CELL_PLAYABLE))
                ex(x, y) |= kNoRight;
        }
    }

    mMapBase::PointList list;
    // The runs of the piece now standing at (x, y), reported at its present cell (px, py).
    const auto trial = [&](int x, int y, int px, int py) {
        const CellBits id = g.item(x, y);
        int hs = 0, he = 0, vs = 0, ve = 0;
        g.run(id, x, y, 1, 0, hs, he);
        g.run(id, x, y, 0, 1, vs, ve);
        const bool across = he - hs >= 2, down = ve - vs >= 2;
        if (!across && !down) return true;
        if (!wantLists) return report(list);
        list.clear();
        const auto add = [&](int cx, int cy) {
            if (cx == x && cy == y)
                list.emplace_back(static_cast<float>(px), static_cast<float>(py));
            else
                list.emplace_back(static_cast<float>(cx), static_cast<float>(cy));
        };
        if (across)
            for (int c = hs; c <= he; ++c) add(c, y);
        if (down)
            for (int r = vs; r <= ve; ++r)
                if (!(across && r == y)) add(x, r);
        return report(list);
    };
    const auto swapItems = [&g](int ax, int ay, int bx, int by) {
        CellBits& a = g.at(ax, ay);
        CellBits& b = g.at(bx, by);
        const CellBits ia = a & CELL_ITEM_MASK, ib = b & CELL_ITEM_MASK;
        a = (a & CELL_FIXED_MASK) | ib;
        b = (b & CELL_FIXED_MASK) | ia;
    };
    for (int y = 1; y < g.rows - 1; ++y) {
        for (int x = 1; x < g.cols - 1; ++x) {
            if (!(ex(x, y) & kNoRight)) {
                swapItems(x, y, x + 1, y);
                const bool go = trial(x, y, x + 1, y) && trial(x + 1, y, x, y);
                swapItems(x, y, x + 1, y);
                if (!go) return;
            }
            if (!(ex(x, y) & kNoDown)) {
                swapItems(x, y, x, y + 1);
                const bool go = trial(x, y, x, y + 1) && trial(x, y + 1, x, y);
                swapItems(x, y, x, y + 1);
                if (!go) return;
            }
        }
    }
}

}  // namespace

void mMapBase::check(std::vector<PointList>& out) {
    out.reserve(out.size() + 32);
    searchMoves(*this, true, [&out](const PointList& list) {
        out.push_back(list);
        return true;
    });
}

bool mMapBase::hasPossibleMove() {
    bool found = false;
    searchMoves(*this, false, [&found](const PointList&) {
        found = true;
        return false;
    });
    return found;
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
