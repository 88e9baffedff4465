// The driver's move search: the swaps a player could make on the board as it stands, in
// the order the random pick indexes (rows, then columns; the right neighbour, then the
// lower one), found on bit masks of the grid.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "board/BoardDriver.h"
#include "board/mMapItem.h"
#include "core/mMath.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

bool isTouchable(const mMapItem* item) {
    return item->canSelect && isTouchableId(item->index);
}

// Bit id for every touchable id, so the walk of the pieces tests one bit instead of two
// ranges. Every touchable id is below 64.
constexpr std::uint64_t touchableIdBits() {
    std::uint64_t bits = 0;
    for (int id = 0; id < 64; ++id)
        if (isTouchableId(id)) bits |= std::uint64_t{1} << id;
    return bits;
}
constexpr bool noTouchableIdOutside64() {
    for (int id = -4096; id < 65536; ++id)
        if (isTouchableId(id) && (id < 0 || id >= 64)) return false;
    return true;
}
static_assert(noTouchableIdOutside64());

// isTouchable as 0 or 1.
std::uint8_t touchableBit(const mMapItem* item) {
    const auto id = static_cast<unsigned>(item->index);
    if (id >= 64 || !item->canSelect) return 0;
    return static_cast<std::uint8_t>((touchableIdBits() >> id) & 1);
}

// By arithmetic: the build targets processors without a count instruction.
int bitCount(std::uint64_t v) {
    v -= (v >> 1) & 0x5555555555555555ull;
    v = (v & 0x3333333333333333ull) + ((v >> 2) & 0x3333333333333333ull);
    return static_cast<int>((((v + (v >> 4)) & 0x0f0f0f0f0f0f0f0full) * 0x0101010101010101ull) >>
                            56);
}

// The move search works on bit masks of the board, one 16-bit word per row with bit x for
// column x (a board is 11 by 11 at most), and tests four rows at once in a 64-bit word.
// Rows are stored two places down, between empty rows, so a test that looks up to two
// rows up or three down needs no bound checks.
using RowMask = std::uint16_t;
using FourRows = std::uint64_t;
constexpr int kRowPad = 2;
constexpr int kRowGroups = (kBoardMaxCells + 3) / 4;
constexpr int kMaskRows = kRowPad + 4 * kRowGroups + 6;
using RowMasks = std::array<RowMask, kMaskRows>;

constexpr std::size_t maskRow(int y) {
    return static_cast<std::size_t>(y + kRowPad);
}

FourRows fourRows(const RowMasks& rows, std::size_t j) {
    FourRows four;
    std::memcpy(&four, &rows[j], sizeof four);
    return four;
}

void orFourRows(RowMasks& rows, std::size_t j, FourRows four) {
    four |= fourRows(rows, j);
    std::memcpy(&rows[j], &four, sizeof four);
}

// The kinds of piece on the board, each with its cells, numbered as they are met: all
// cells whose item part is the same word (only equal words make a run). Kind 0 is the
// empty cell. Small words, the plain pieces, find their kind in a direct table, others in
// a small open hash table set up when the first one is met.
class KindTable {
public:
    KindTable() {
        m_small.fill(kNone);
        m_small[0] = newKind();
    }

    RowMasks& cellsOf(CellBits word) {
        if (word >= kSmallWords) return m_cells[hashedKind(word)];
        std::uint8_t& kind = m_small[word];
        if (kind == kNone) kind = newKind();
        return m_cells[kind];
    }

    template <typename Use>
    void forEachPieceKind(Use&& use) const {
        for (int kind = 1; kind < m_count; ++kind) use(m_cells[static_cast<std::size_t>(kind)]);
    }

private:
    static constexpr CellBits kSmallWords = 64;
    static constexpr std::uint8_t kNone = 0xff;
    static constexpr unsigned kSlots = 128;          // more than the 121 cells: a probe always ends
    static constexpr CellBits kFree = ~CellBits{0};  // no item part has every bit set
    static constexpr int kMaxKinds = kBoardMaxCells * kBoardMaxCells + 1;
    static_assert(kSlots > kBoardMaxCells * kBoardMaxCells && kMaxKinds < kNone);
    static_assert((CELL_ITEM_MASK & kFree) != kFree);

    std::uint8_t newKind() {
        m_cells[static_cast<std::size_t>(m_count)] = RowMasks{};
        return static_cast<std::uint8_t>(m_count++);
    }

    std::uint8_t hashedKind(CellBits word) {
        if (!m_hashed) {
            m_words.fill(kFree);
            m_hashed = true;
        }
        unsigned slot = (word * 0x9E3779B1u) >> 25;
        while (m_words[slot] != word) {
            if (m_words[slot] == kFree) {
                m_words[slot] = word;
                m_kindOfSlot[slot] = newKind();
                break;
            }
            slot = (slot + 1) % kSlots;
        }
        return m_kindOfSlot[slot];
    }

    std::array<std::uint8_t, kSmallWords> m_small;
    std::array<CellBits, kSlots> m_words;  // filled when first needed
    std::array<std::uint8_t, kSlots> m_kindOfSlot;
    std::array<RowMasks, kMaxKinds> m_cells;  // each cleared when its kind is first met
    int m_count = 0;
    bool m_hashed = false;
};

// The board as the move search reads it, taken once per search: per row, the cells that
// may take part in a swap (a touchable piece on a cell without a lock), the walls on
// their right and below, and the swaps with the right or the lower neighbour that line up
// a run.
struct SwapView {
    RowMasks swappable{};
    RowMasks wallRight{};
    RowMasks wallBelow{};
    RowMasks formsRunRight{};
    RowMasks formsRunBelow{};
    int rows = 0;
};

// Per row of the board, bit x when the piece standing in (x, y) (getItemByPos's answer)
// is touchable.
using BoardRows = std::array<RowMask, kBoardMaxCells>;

// What the walk of the children found in each cell of a map no wider than the search's
// rows, one byte a tag: 1 when the piece standing there is touchable.
class CellsByTag {
public:
    std::uint8_t& operator[](int tag) { return m_bytes[static_cast<std::size_t>(tag)]; }

    // The touchable bits of the `count` cells (11 at most) from tag `first` on.
    RowMask touchable(int first, int count) const {
        const std::uint8_t* bytes = m_bytes.data() + first;
#if defined(__SSE2__)
        // Bit 0 of each byte to its top bit, then one bit a byte.
        const __m128i row = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
        const auto bits = static_cast<unsigned>(_mm_movemask_epi8(_mm_slli_epi16(row, 7)));
#else
        unsigned bits = 0;
        for (int i = 0; i < count; ++i) bits |= unsigned{bytes[i]} << i;
#endif
        return static_cast<RowMask>(bits & ((1u << count) - 1));
    }

private:
    // 121 tags, and room for a 16-byte read from the last row's first tag.
    static constexpr std::size_t kBytes = 128;
    static_assert((kBoardMaxCells - 1) * kBoardMaxCells + 16 <= kBytes);
    std::array<std::uint8_t, kBytes> m_bytes{};
};

// A map wider than the search's rows (none the loader takes) leaves its right columns out,
// so each tag is split into its cell.
BoardRows touchableRowsOfWideMap(const mMapBase& b, int cols, int rows) {
    BoardRows touchable{};
    BoardRows met{};
    const int width = b.columns();
    const int tags = width * rows;
    // tag / width by a multiply, exact below 2^16 / width tags.
    const auto perRow = (0xffffu + static_cast<unsigned>(width)) / static_cast<unsigned>(width);
    for (const auto& node : b.itemBox->getChildren()) {
        const int tag = node->getTag();
        if (tag < 0 || tag >= tags) continue;
        const auto row = (static_cast<unsigned>(tag) * perRow) >> 16;
        const int x = tag - static_cast<int>(row) * width;
        if (x >= cols) continue;
        const auto y = static_cast<std::size_t>(row);
        const auto bit = static_cast<RowMask>(1u << x);
        const auto* item = static_cast<const mMapItem*>(node.get());
        if ((met[y] & bit) || item->isCollected) continue;
        met[y] |= bit;
        if (isTouchable(item)) touchable[y] |= bit;
    }
    return touchable;
}

BoardRows touchableRows(const mMapBase& b, int cols, int rows) {
    BoardRows touchable{};
    // Cells inside the map have the tag x + y * columns (tagOf's rule, without floats).
    const int width = b.columns();
    if (width > cols) return touchableRowsOfWideMap(b, cols, rows);
    if (width <= 0) return touchable;
    const auto tags = static_cast<unsigned>(width * rows);
    // The piece standing in a cell is the first in child order not collected. Walked from
    // the last child to the first, each such piece writes its cell over what later ones
    // wrote, so the one standing there writes last.
    CellsByTag cells;
    const auto& children = b.itemBox->getChildren();
    const engine::RefPtr<engine::Node>* const first = children.data();
    for (const engine::RefPtr<engine::Node>* node = first + children.size(); node != first;) {
        const auto* item = static_cast<const mMapItem*>((--node)->get());
        const auto tag = static_cast<unsigned>(item->getTag());
        if (tag >= tags || item->isCollected) continue;
        cells[static_cast<int>(tag)] = touchableBit(item);
    }
    for (int y = 0; y < rows; ++y)
        touchable[static_cast<std::size_t>(y)] = cells.touchable(y * width, width);
    return touchable;
}

// Where a piece moved into a cell meets two more of its kind in the cell's row: two on one
// side or one on each.
FourRows alongRows(FourRows r) {
    return ((r << 1) & (r << 2)) | ((r >> 1) & (r >> 2)) | ((r << 1) & (r >> 1));
}

// Adds, four rows at a time, the swaps that line up a run of this kind. A swap forms one
// when the piece moved into either cell meets two of its kind there. The cell it leaves
// then holds the other piece, of another kind, so a line through both cells ends at the
// new cell; lines across are untouched by the swap. Swapping two pieces of one kind
// changes nothing. A shift down brings the next row's low bits into a row's top bits,
// past the board's 11; each result is masked by a row's own cells, which clears them.
void addRunsOfKind(const RowMasks& cells, SwapView& v) {
    for (int group = 0; group < kRowGroups; ++group) {
        const std::size_t j = maskRow(4 * group);
        const FourRows here = fourRows(cells, j), up1 = fourRows(cells, j - 1),
                       up2 = fourRows(cells, j - 2), down1 = fourRows(cells, j + 1),
                       down2 = fourRows(cells, j + 2), down3 = fourRows(cells, j + 3);
        const FourRows column = (up1 & up2) | (down1 & down2) | (up1 & down1);
        // With the right neighbour: its piece comes left, this cell's piece goes right.
        const FourRows right = here >> 1;
        const FourRows cameLeft = right & ~here & (((here << 1) & (here << 2)) | column);
        const FourRows wentRight = here & ~right & ((((here >> 1) & (here >> 2)) | column) >> 1);
        orFourRows(v.formsRunRight, j, cameLeft | wentRight);
        // With the lower neighbour: its piece comes up, this cell's piece goes down.
        const FourRows cameUp = down1 & ~here & ((up1 & up2) | alongRows(here));
        const FourRows wentDown = here & ~down1 & ((down2 & down3) | alongRows(down1));
        orFourRows(v.formsRunBelow, j, cameUp | wentDown);
    }
}

// A cell's flags for the search, four bits straight from the cell word: the walls below
// and right, and whether it is locked (bit 2 stays clear).
constexpr int kFlagWallBelow = 0, kFlagWallRight = 1, kFlagLocked = 3;
constexpr int kWallShift = 12;
static_assert(CELL_WALL_BELOW == 1u << (kWallShift + kFlagWallBelow) &&
              CELL_WALL_RIGHT == 1u << (kWallShift + kFlagWallRight) &&
              CELL_LOCKED == 1u << (kWallShift + kFlagLocked));
constexpr CellBits kWordFlags =
    (1u << kFlagWallBelow) | (1u << kFlagWallRight) | (1u << kFlagLocked);

// Bits 0, 4, 8 ... 40 of a row's flags (four bits a cell) as bits 0 to 10.
RowMask everyFourthBit(std::uint64_t m) {
    m &= 0x11111111111ull;
    m = (m | (m >> 3)) & 0x0303030303030303ull;
    m = (m | (m >> 6)) & 0x000f000f000f000full;
    m = (m | (m >> 12)) & 0x000000ff000000ffull;
    return static_cast<RowMask>((m | (m >> 24)) & 0xffffu);
}

// Per row, the flags of its cells, four bits a cell (bit 4x + flag); rows past the board's
// hold whatever the read brought and are never used.
using RowFlags = std::array<std::uint64_t, 12>;

#if defined(__SSE2__)
// Four rows of a column at a time: a row's flags build up in a lane, columns 0 to 7 in one
// word of lanes and 8 to 10 in another.
RowFlags rowFlags(const mMapBase& b, int cols) {
    constexpr int kGroups = 3;
    __m128i low[kGroups], high[kGroups];
    for (int g = 0; g < kGroups; ++g) low[g] = high[g] = _mm_setzero_si128();
    const __m128i mask = _mm_set1_epi32(static_cast<int>(kWordFlags));
    for (int x = 0; x < cols; ++x) {
        const std::size_t first = static_cast<std::size_t>(x * kBoardMaxCells);
        // The last column's last four rows would read past the grid: they go through a copy.
        std::array<CellBits, 4 * kGroups> tail{};
        const CellBits* column = b.grid.data() + first;
        if (first + 4 * kGroups > b.grid.size()) {
            std::copy(column, b.grid.data() + b.grid.size(), tail.begin());
            column = tail.data();
        }
        const __m128i shift = _mm_cvtsi32_si128(4 * (x & 7));
        for (int g = 0; g < kGroups; ++g) {
            const __m128i words = _mm_loadu_si128(reinterpret_cast<const __m128i*>(column + 4 * g));
            const __m128i cells =
                _mm_sll_epi32(_mm_and_si128(_mm_srli_epi32(words, kWallShift), mask), shift);
            __m128i& lanes = x < 8 ? low[g] : high[g];
            lanes = _mm_or_si128(lanes, cells);
        }
    }
    RowFlags flags{};
    for (int g = 0; g < kGroups; ++g) {
        alignas(16) std::array<std::uint32_t, 4> lo, hi;
        _mm_store_si128(reinterpret_cast<__m128i*>(lo.data()), low[g]);
        _mm_store_si128(reinterpret_cast<__m128i*>(hi.data()), high[g]);
        for (std::size_t i = 0; i < 4; ++i)
            flags[static_cast<std::size_t>(4 * g) + i] = lo[i] | std::uint64_t{hi[i]} << 32;
    }
    return flags;
}
#else
RowFlags rowFlags(const mMapBase& b, int cols) {
    RowFlags flags{};
    for (int x = 0; x < cols; ++x) {
        const CellBits* column = b.grid.data() + static_cast<std::size_t>(x * kBoardMaxCells);
        for (std::size_t y = 0; y < kBoardMaxCells; ++y)
            flags[y] |= std::uint64_t{(column[y] >> kWallShift) & kWordFlags} << (4 * x);
    }
    return flags;
}
#endif

SwapView readSwapView(const mMapBase& b, bool formingRunOnly) {
    SwapView v;
    // The board's cells (11 by 11 at most), checked here rather than through isInMap.
    const int cols = std::clamp(b.columns(), 0, kBoardMaxCells);
    v.rows = std::clamp(b.rows(), 0, kBoardMaxCells);
    const BoardRows touchable = touchableRows(b, cols, v.rows);
    KindTable kinds;
    const RowFlags flags = rowFlags(b, cols);
    if (formingRunOnly) {
        // Column by column, as the grid lies in memory.
        for (int x = 0; x < cols; ++x) {
            const CellBits* column = b.grid.data() + static_cast<std::size_t>(x * kBoardMaxCells);
            const auto bit = static_cast<RowMask>(1u << x);
            for (int y = 0; y < v.rows; ++y)
                kinds.cellsOf(column[y] & CELL_ITEM_MASK)[maskRow(y)] |= bit;
        }
    }
    for (int y = 0; y < v.rows; ++y) {
        const std::uint64_t f = flags[static_cast<std::size_t>(y)];
        const std::size_t j = maskRow(y);
        const RowMask locked = everyFourthBit(f >> kFlagLocked);
        v.swappable[j] = static_cast<RowMask>(touchable[static_cast<std::size_t>(y)] & ~locked);
        v.wallRight[j] = everyFourthBit(f >> kFlagWallRight);
        v.wallBelow[j] = everyFourthBit(f >> kFlagWallBelow);
    }
    kinds.forEachPieceKind([&v](const RowMasks& cells) { addRunsOfKind(cells, v); });
    return v;
}

// Bit x of a row goes to bit 2x.
unsigned spreadToEvenBits(unsigned m) {
    m = (m | (m << 8)) & 0x00ff00ffu;
    m = (m | (m << 4)) & 0x0f0f0f0fu;
    m = (m | (m << 2)) & 0x33333333u;
    m = (m | (m << 1)) & 0x55555555u;
    return m;
}

// A row's swaps in the list's order, cell by cell and the right neighbour first: bit 2x
// and bit 2x + 1.
unsigned inListOrder(unsigned swaps) {
    return spreadToEvenBits(swaps & 0xffffu) | (spreadToEvenBits(swaps >> 16) << 1);
}

BoardDriver::Move moveAt(int y, int bit) {
    return {bit >> 1, y, (bit & 1) ^ 1, bit & 1};
}

// The list as its rows' swaps and its length. A row's word has bit x for the swap of (x, y)
// with its right neighbour and bit 16 + x for the one with its lower neighbour; rows past
// the board's have none.
struct SwapRows {
    std::array<unsigned, 4 * kRowGroups> rows{};
    int count = 0;
};

// Four rows at a time. Rows past the board's have no swappable cell, so they add no swaps;
// a shift down brings the next row's bit 0 into a row's bit 15, where no cell is.
SwapRows swapRows(const SwapView& v, bool formingRunOnly) {
    SwapRows s;
    for (int group = 0; group < kRowGroups; ++group) {
        const std::size_t j = maskRow(4 * group);
        const FourRows here = fourRows(v.swappable, j);
        FourRows right = here & (here >> 1) & ~fourRows(v.wallRight, j);
        FourRows below = here & fourRows(v.swappable, j + 1) & ~fourRows(v.wallBelow, j);
        if (formingRunOnly) {
            right &= fourRows(v.formsRunRight, j);
            below &= fourRows(v.formsRunBelow, j);
        }
        s.count += bitCount(right) + bitCount(below);
        for (std::size_t i = 0; i < 4; ++i) {
            const auto lane = [i](FourRows four) {
                return static_cast<unsigned>((four >> (16 * i)) & 0xffffu);
            };
            s.rows[static_cast<std::size_t>(4 * group) + i] = lane(right) | (lane(below) << 16);
        }
    }
    return s;
}

// Appends, cell by cell (rows, then columns), the swaps with the right and the lower
// neighbour that the board allows and, if asked, that form a run.
void appendMoves(const SwapView& v, bool formingRunOnly, std::vector<BoardDriver::Move>& out) {
    const SwapRows s = swapRows(v, formingRunOnly);
    for (int y = 0; y < v.rows; ++y)
        for (unsigned swaps = inListOrder(s.rows[static_cast<std::size_t>(y)]); swaps;
             swaps &= swaps - 1)
            out.push_back(moveAt(y, std::countr_zero(swaps)));
}

// The move at `index` of the list, found without writing the list out.
BoardDriver::Move nthMove(const SwapRows& s, int index) {
    int y = 0;
    while (bitCount(s.rows[static_cast<std::size_t>(y)]) <= index)
        index -= bitCount(s.rows[static_cast<std::size_t>(y++)]);
    unsigned swaps = inListOrder(s.rows[static_cast<std::size_t>(y)]);
    for (; index > 0; --index) swaps &= swaps - 1;
    return moveAt(y, std::countr_zero(swaps));
}

}  // namespace

std::vector<BoardDriver::Move> BoardDriver::allowedMoves(bool formingRunOnly) const {
    std::vector<Move> moves;
    if (!m_board) return moves;
    moves.reserve(64);
    appendMoves(readSwapView(*m_board, formingRunOnly), formingRunOnly, moves);
    return moves;
}

bool BoardDriver::pickMove(Move& out, int anyChancePercent) {
    const bool runFirst = anyChancePercent <= 0 || mMath::random(100) >= anyChancePercent;
    // Nothing changes between the two searches, so both read the board once.
    const SwapView view = m_board ? readSwapView(*m_board, runFirst) : SwapView{};
    SwapRows swaps;
    if (runFirst) swaps = swapRows(view, true);
    if (swaps.count == 0) swaps = swapRows(view, false);
    if (swaps.count == 0) return false;
    out = nthMove(swaps, mMath::random(swaps.count));
    return true;
}
