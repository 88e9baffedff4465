// Matching: the runs of three or more equal pieces gathered into removal groups (crossing
// lines merged into one group), and the power-up that each group's shape earns.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "board/mMapBase.h"
#include "board/mMapBuff.h"
#include "board/mMapItem.h"
#include "core/mData.h"
#include "core/mMusic.h"
#include "engine/base/Log.h"

namespace {

bool contains(const mMapBase::ItemGroup& group, const mMapItem* item) {
    return std::any_of(group.begin(), group.end(),
                       [item](const engine::RefPtr<mMapItem>& p) { return p.get() == item; });
}

// Where the runs of three or more equal pieces lie, as bit masks: for each row, bit x
// when (x, y), (x + 1, y) and (x + 2, y) are equal; for each column, bit y likewise
// downwards. One set of consecutive bits is one run.
struct Triples {
    std::array<unsigned, kBoardMaxCells> inRow{};
    std::array<unsigned, kBoardMaxCells> inColumn{};
};

// A column of the grid as the search reads it: a byte per row, the id of a piece that
// matches (1 to 12), else 0, which matches nothing; rows past the map's hold 0 too. Whole
// columns are then compared at once.
constexpr int kColumnBytes = 16;

#if defined(__SSE2__)

struct MatchColumn {
    __m128i bytes;
};

// The column from its first 12 grid words (12 readable words at `cells`).
MatchColumn readColumn(const CellBits* cells, const MatchColumn& rowsInMap) {
    const __m128i itemMask = _mm_set1_epi32(static_cast<int>(CELL_ITEM_MASK));
    const auto ids = [&](int v) {
        return _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + 4 * v)),
                             itemMask);
    };
    // Packing saturates: a word above 255 as a number becomes 255 (or 0 when its top bit
    // is set), so it stays outside 1 to 12 as it was.
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(ids(0), ids(1)),
                                           _mm_packs_epi32(ids(2), _mm_setzero_si128()));
    const __m128i upToTwelve = _mm_cmpeq_epi8(_mm_min_epu8(bytes, _mm_set1_epi8(12)), bytes);
    return {_mm_and_si128(bytes, _mm_and_si128(upToTwelve, rowsInMap.bytes))};
}

MatchColumn rowsInMapMask(int rows) {
    // Lane y is y: the lanes below `rows` are the map's (rows is at most 16).
    const __m128i lanes = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    return {_mm_cmplt_epi8(lanes, _mm_set1_epi8(static_cast<char>(rows)))};
}

// Bit y when a and b hold the same matching id in row y.
unsigned sameIds(const MatchColumn& a, const MatchColumn& b) {
    const __m128i same = _mm_andnot_si128(_mm_cmpeq_epi8(a.bytes, _mm_setzero_si128()),
                                          _mm_cmpeq_epi8(a.bytes, b.bytes));
    return static_cast<unsigned>(_mm_movemask_epi8(same));
}

// Bit y when rows y and y + 1 of the column hold the same matching id.
unsigned sameBelow(const MatchColumn& a) {
    return sameIds(a, {_mm_srli_si128(a.bytes, 1)});
}

#else

using MatchColumn = std::array<std::uint8_t, kColumnBytes>;

bool isMatchId(CellBits id) {
    return id >= 1 && id <= 12;
}

MatchColumn readColumn(const CellBits* cells, const MatchColumn& rowsInMap) {
    MatchColumn out{};
    for (std::size_t y = 0; y < 12; ++y) {
        const CellBits id = cells[y] & CELL_ITEM_MASK;
        out[y] = rowsInMap[y] && isMatchId(id) ? static_cast<std::uint8_t>(id) : 0;
    }
    return out;
}

MatchColumn rowsInMapMask(int rows) {
    MatchColumn lanes{};
    for (int y = 0; y < rows; ++y) lanes[static_cast<std::size_t>(y)] = 0xff;
    return lanes;
}

unsigned sameIds(const MatchColumn& a, const MatchColumn& b) {
    unsigned mask = 0;
    for (std::size_t y = 0; y < a.size(); ++y)
        if (a[y] != 0 && a[y] == b[y]) mask |= 1u << y;
    return mask;
}

unsigned sameBelow(const MatchColumn& a) {
    unsigned mask = 0;
    for (std::size_t y = 0; y + 1 < a.size(); ++y)
        if (a[y] != 0 && a[y] == a[y + 1]) mask |= 1u << y;
    return mask;
}

#endif

Triples findTriples(const std::array<CellBits, kBoardMaxCells * kBoardMaxCells>& grid, int cols,
                    int rows) {
    // Rows outside the map read as 0 and so end every run; only the map's columns are
    // compared.
    const MatchColumn rowsInMap = rowsInMapMask(rows);
    std::array<MatchColumn, kBoardMaxCells> columns;
    for (int x = 0; x < cols; ++x) {
        const auto first = static_cast<std::size_t>(x * kBoardMaxCells);
        MatchColumn& column = columns[static_cast<std::size_t>(x)];
        if (first + 12 <= grid.size()) {
            column = readColumn(grid.data() + first, rowsInMap);
        } else {
            // The grid's last column has no twelfth word behind it.
            std::array<CellBits, 12> last{};
            std::copy_n(grid.data() + first, kBoardMaxCells, last.begin());
            column = readColumn(last.data(), rowsInMap);
        }
    }
    Triples triples;
    unsigned right = sameIds(columns[0], columns[1]);
    for (int x = 0; x + 2 < cols; ++x) {
        const auto c = static_cast<std::size_t>(x);
        const unsigned next = sameIds(columns[c + 1], columns[c + 2]);
        for (unsigned rowsHit = right & next; rowsHit; rowsHit &= rowsHit - 1)
            triples.inRow[static_cast<std::size_t>(std::countr_zero(rowsHit))] |= 1u << x;
        right = next;
    }
    for (std::size_t x = 0; x < static_cast<std::size_t>(cols); ++x) {
        const unsigned down = sameBelow(columns[x]);
        triples.inColumn[x] = down & (down >> 1);
    }
    return triples;
}

// The last cell of the run whose triples begin at bit `first` of a mask.
int runEnd(unsigned mask, int first) {
    return first + std::countr_one(mask >> first) + 1;
}

// Whether a cell lies in a row run: a triple begins at it or one or two cells left of it.
bool inRowRun(const Triples& triples, int x, int y) {
    return (triples.inRow[static_cast<std::size_t>(y)] & ((7u << x) >> 2)) != 0;
}

}  // namespace

mMapBase::GroupList mMapBase::getRemoveItemArray() {
    GroupList groups;
    const int cols = std::min(columns(), kBoardMaxCells),
              rowCount = std::min(rows(), kBoardMaxCells);
    if (cols < 3 || rowCount < 3) return groups;
    // Runs are looked for through the cells off the border (they may reach into it): row
    // runs in the rows 1 to rowCount - 2, column runs in the columns 1 to cols - 2.
    Triples triples = findTriples(grid, cols, rowCount);
    triples.inRow[0] = triples.inRow[static_cast<std::size_t>(rowCount - 1)] = 0;
    triples.inColumn[0] = triples.inColumn[static_cast<std::size_t>(cols - 1)] = 0;
    if (std::all_of(triples.inRow.begin(), triples.inRow.end(), [](unsigned m) { return !m; }) &&
        std::all_of(triples.inColumn.begin(), triples.inColumn.end(),
                    [](unsigned m) { return !m; }))
        return groups;

    const auto markMatched = [this](int x, int y) {
        grid[static_cast<std::size_t>(x * kBoardMaxCells + y)] |= CELL_MATCHED;
    };
    const auto pieceAt = [this](int x, int y) { return getItemByPos(engine::Vec2(x, y)); };

    // Row runs, row by row, each from its left end.
    for (int y = 1; y < rowCount - 1; ++y) {
        for (unsigned left = triples.inRow[static_cast<std::size_t>(y)]; left;) {
            const int start = std::countr_zero(left), end = runEnd(left, start);
            left &= ~0u << (end - 1);
            ItemGroup group;
            group.reserve(static_cast<std::size_t>(end - start + 1));
            for (int c = start; c <= end; ++c) {
                if (mMapItem* item = pieceAt(c, y)) group.emplace_back(item);
                markMatched(c, y);
            }
            groups.push_back(std::move(group));
        }
    }

    // Column runs in the order a scan row by row meets them: by their first row off the
    // border, then by column.
    std::array<unsigned, kBoardMaxCells> metInRow{};
    for (int x = 1; x < cols - 1; ++x) {
        const unsigned mask = triples.inColumn[static_cast<std::size_t>(x)];
        const unsigned starts = mask & ~(mask << 1);
        for (unsigned left = starts; left; left &= left - 1) {
            const int start = std::countr_zero(left);
            metInRow[static_cast<std::size_t>(std::max(start, 1))] |= 1u << x;
        }
    }
    for (int y = 1; y < rowCount - 1; ++y) {
        for (unsigned left = metInRow[static_cast<std::size_t>(y)]; left; left &= left - 1) {
            const int x = std::countr_zero(left);
            const unsigned mask = triples.inColumn[static_cast<std::size_t>(x)];
            const int start = (y == 1 && (mask & 1u)) ? 0 : y, end = runEnd(mask, start);
            ItemGroup group;
            group.reserve(static_cast<std::size_t>(end - start + 1));
            for (int r = start; r <= end; ++r) {
                mMapItem* item = pieceAt(x, r);
                if (item) group.emplace_back(item);
                markMatched(x, r);
                if (!item || !inRowRun(triples, x, r)) continue;
                // The crossing piece: the group that holds it joins this one, its other
                // pieces right after the crossing piece.
                auto crossing =
                    std::find_if(groups.begin(), groups.end(),
                                 [item](const ItemGroup& g) { return contains(g, item); });
                if (crossing == groups.end()) continue;
                for (const auto& other : *crossing)
                    if (other.get() != item) group.push_back(other);
                groups.erase(crossing);
            }
            groups.push_back(std::move(group));
        }
    }
    return groups;
}

void mMapBase::getCrossing(const ItemGroup& group, int& crossX, int& crossY) {
    crossX = crossY = -1;
    for (std::size_t i = 1; i < group.size(); ++i) {
        const engine::Vec2 a = group[i - 1]->getPos(), b = group[i]->getPos();
        if (a.x == b.x) crossX = static_cast<int>(a.x);
        if (a.y == b.y) crossY = static_cast<int>(a.y);
    }
}

std::vector<engine::RefPtr<mMapBuff>> mMapBase::tryMakeBuffByList(const GroupList& groups) {
    std::vector<engine::RefPtr<mMapBuff>> made;
    for (const ItemGroup& group : groups) {
        int minX = 99, maxX = -1, minY = 99, maxY = -1;
        for (const auto& item : group) {
            const int x = static_cast<int>(item->getPos().x),
                      y = static_cast<int>(item->getPos().y);
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
        int crossX = -1, crossY = -1;
        getCrossing(group, crossX, crossY);
        if (engine::logListening())
            engine::log("startX %d,endX %d,startY %d,endY %d", minX, maxX, minY, maxY);
        if (auto buff = tryMakeBuff(crossX, crossY, minX, maxX, minY, maxY))
            made.push_back(std::move(buff));
    }
    return made;
}

engine::RefPtr<mMapBuff> mMapBase::tryMakeBuff(int crossX, int crossY, int minX, int maxX, int minY,
                                               int maxY) {
    // The first levels teach plain runs only.
    if (level <= 2) return nullptr;
    const int w = maxX - minX, h = maxY - minY;
    engine::RefPtr<mMapBuff> buff;
    engine::Vec2 at;
    int achievement = 0;
    // The swapped piece's column (or row) when it stands in the line, else the third cell.
    const auto swappedX = [this, crossY, minX] {
        for (const auto& p : {swapItemA, swapItemB})
            if (p && static_cast<int>(p->getPos().y) == crossY)
                return static_cast<int>(p->getPos().x);
        return minX + 2;
    };
    const auto swappedY = [this, crossX, minY] {
        for (const auto& p : {swapItemA, swapItemB})
            if (p && static_cast<int>(p->getPos().x) == crossX)
                return static_cast<int>(p->getPos().y);
        return minY + 2;
    };
    if (w >= 4) {
        buff = mMapBuff_ColorDestory::createByID(TileGID_BUFF_ColorDestory, !logicOnly);
        at = engine::Vec2(minX + 2, crossY);
        achievement = 23;
    } else if (h >= 4) {
        buff = mMapBuff_ColorDestory::createByID(TileGID_BUFF_ColorDestory, !logicOnly);
        at = engine::Vec2(crossX, minY + 2);
        achievement = 23;
    } else if (w >= 2 && h >= 2) {
        mMusic::playEffect("sfx_spirit_4.mp3");
        if (crossX < minX || crossX > maxX || crossY < 0) return nullptr;
        buff = mMapBuff_Cross::createByID(TileGID_BUFF_Cross, !logicOnly);
        at = engine::Vec2(crossX, crossY);
        boardHost().complateByTye(22, 1);
        buff->setPos(at);
        return buff;
    } else if (w == 3) {
        if (mData::m_CurMode == Game_Type_Time) return nullptr;
        buff = mMapBuff_AddNum::createByID(TileGID_BUFF_AddNum, !logicOnly);
        at = engine::Vec2(swappedX(), crossY);
        achievement = 21;
    } else if (h == 3) {
        if (mData::m_CurMode == Game_Type_Time) return nullptr;
        buff = mMapBuff_AddNum::createByID(TileGID_BUFF_AddNum, !logicOnly);
        at = engine::Vec2(crossX, swappedY());
        achievement = 21;
    } else {
        return nullptr;
    }
    if (!buff) return nullptr;
    buff->setPos(at);
    boardHost().complateByTye(achievement, 1);
    mMusic::playEffect("sfx_spirit_4.mp3");
    return buff;
}
