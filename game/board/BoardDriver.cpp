#include "board/BoardDriver.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "board/mMapHelp.h"
#include "board/mMapItem.h"
#include "core/mData.h"
#include "core/mMath.h"
#include "core/mSave.h"
#include "engine/scene/Director.h"

namespace {

bool touchable(const mMapItem* item) {
    return item && item->canSelect &&
           ((item->index >= 1 && item->index <= 12) || item->index == TileGID_ITEM_Key);
}

// The board as the move search reads it, taken once per search: the item parts of the
// grid and, per cell, whether it may take part in a swap and which walls it has. A ring of
// empty cells around the board (an 11 by 11 board at most) spares the run walks their
// bound checks.
constexpr int kPaddedSide = kBoardMaxCells + 2;

std::size_t padded(int x, int y) {
    return static_cast<std::size_t>((x + 1) * kPaddedSide + (y + 1));
}

// Per cell: the two walls straight from the cell word, and whether the cell may take part
// in a swap (a touchable piece on a cell without a lock).
constexpr std::uint8_t kWallBelow = 1;
constexpr std::uint8_t kWallRight = 2;
constexpr std::uint8_t kSwappable = 4;
static_assert(CELL_WALL_BELOW >> 12 == kWallBelow && CELL_WALL_RIGHT >> 12 == kWallRight);

struct SwapView {
    std::array<CellBits, kPaddedSide * kPaddedSide> items{};
    std::array<std::uint8_t, kPaddedSide * kPaddedSide> flags{};
    int cols = 0;
    int rows = 0;
};

// The piece standing in each cell, found in one walk over the pieces (the same piece
// getItemByPos answers: the first one under the cell's tag not yet collected).
using PieceTable = std::array<const mMapItem*, kBoardMaxCells * kBoardMaxCells>;

PieceTable piecesByCell(const mMapBase& b, int cols, int rows) {
    PieceTable at{};
    const int width = b.columns();
    if (width <= 0) return at;
    for (const auto& node : b.itemBox->getChildren()) {
        const int tag = node->getTag();
        if (tag < 0) continue;
        const auto* item = static_cast<const mMapItem*>(node.get());
        if (item->isCollected) continue;
        const int x = tag % width, y = tag / width;
        if (x >= cols || y >= rows) continue;
        const mMapItem*& slot = at[static_cast<std::size_t>(x * kBoardMaxCells + y)];
        if (!slot) slot = item;
    }
    return at;
}

SwapView readSwapView(const mMapBase& b) {
    SwapView v;
    // The board's cells (11 by 11 at most), checked here rather than through isInMap.
    v.cols = std::clamp(b.columns(), 0, kBoardMaxCells);
    v.rows = std::clamp(b.rows(), 0, kBoardMaxCells);
    const PieceTable at = piecesByCell(b, v.cols, v.rows);
    for (int x = 0; x < v.cols; ++x) {
        for (int y = 0; y < v.rows; ++y) {
            const std::size_t index = static_cast<std::size_t>(x * kBoardMaxCells + y);
            const CellBits word = b.grid[index];
            const bool swappable = !(word & CELL_LOCKED) && touchable(at[index]);
            const std::size_t cell = padded(x, y);
            v.items[cell] = word & CELL_ITEM_MASK;
            v.flags[cell] = static_cast<std::uint8_t>(((word >> 12) & (kWallBelow | kWallRight)) |
                                                      (swappable ? kSwappable : 0));
        }
    }
    return v;
}

// Whether `id`, moved into a cell from its neighbour by a swap, stands in a run of three or
// more there. `at` points at the cell in the copy, kAway is the step from the neighbour to
// the cell and kAcross the step along the other line. The neighbour then holds the other
// piece, which differs from `id`, so the line through both ends at the cell; the line
// across is untouched by the swap. The ring is empty and `id` is not, so a walk that finds
// `id` one step away may look one step further.
template <std::ptrdiff_t kAway, std::ptrdiff_t kAcross>
bool runAfterSwap(const CellBits* at, CellBits id) {
    if (at[kAway] == id && at[2 * kAway] == id) return true;
    int more = 0;
    if (at[-kAcross] == id) more += at[-2 * kAcross] == id ? 2 : 1;
    if (at[kAcross] == id) more += at[2 * kAcross] == id ? 2 : 1;
    return more >= 2;
}

// Whether swapping the pieces of the cell at `at` and its neighbour kStep further forms a
// run.
template <std::ptrdiff_t kStep>
bool swapFormsRun(const CellBits* at) {
    constexpr std::ptrdiff_t kAcross = kStep == 1 ? kPaddedSide : 1;
    const CellBits idA = at[0], idB = at[kStep];
    if (idA == idB) return false;
    return (idB != 0 && runAfterSwap<-kStep, kAcross>(at, idB)) ||
           (idA != 0 && runAfterSwap<kStep, kAcross>(at + kStep, idA));
}

// Appends, cell by cell (rows, then columns), the swaps with the right and the lower
// neighbour that the board allows and, if asked, that form a run.
void appendMoves(const SwapView& v, bool formingRunOnly, std::vector<BoardDriver::Move>& out) {
    for (int y = 0; y < v.rows; ++y) {
        for (int x = 0; x < v.cols; ++x) {
            const std::size_t cell = padded(x, y);
            const std::uint8_t f = v.flags[cell];
            if (!(f & kSwappable)) continue;
            if ((v.flags[cell + kPaddedSide] & kSwappable) && !(f & kWallRight) &&
                (!formingRunOnly || swapFormsRun<kPaddedSide>(&v.items[cell])))
                out.push_back({x, y, 1, 0});
            if ((v.flags[cell + 1] & kSwappable) && !(f & kWallBelow) &&
                (!formingRunOnly || swapFormsRun<1>(&v.items[cell])))
                out.push_back({x, y, 0, 1});
        }
    }
}

}  // namespace

BoardDriver::BoardDriver() = default;

BoardDriver::~BoardDriver() {
    dropBoard();
    m_scene.reset();
}

void BoardDriver::dropBoard() {
    if (!m_board) return;
    // Flights still on their way over the scene would land on a board that is gone.
    m_board->dropFlights();
    m_board->removeFromParent();
    m_board.reset();
}

bool BoardDriver::load(int level, int mode, std::uint32_t seed) {
    dropBoard();
    mMath::seed(seed);
    mData::m_CurMode = mode;
    // The conversation waits for a player; a headless game starts after it.
    if (mSave::getIntForKey("USERDATA_StageDialog") < level)
        mSave::setIntForKey("USERDATA_StageDialog", level);
    engine::Director& director = engine::Director::getInstance();
    if (!m_scene) {
        // Play in the running scene when there is one (a test's), else in our own.
        m_scene = director.getRunningScene();
        if (!m_scene) {
            m_scene = engine::Scene::create();
            director.runWithScene(m_scene.get());
            director.step(0);
        }
    }
    m_board = mMapBase::createByID(level, mode);
    if (!m_board) return false;
    m_board->setLogicOnly(m_logicOnly);
    // So does the lesson of a tutorial level: a headless game plays without it.
    if (m_board->help) {
        m_board->help->removeFromParent();
        m_board->help = nullptr;
    }
    m_scene->addChild(m_board.get(), 1);
    m_startMoves = m_board->gameUI ? m_board->gameUI->getStep() : 0;
    m_frames = 0;
    m_fault.clear();
    return true;
}

void BoardDriver::setLogicOnly(bool on) {
    m_logicOnly = on;
    if (m_board) m_board->setLogicOnly(on);
}

void BoardDriver::step(int frames) {
    engine::Director& director = engine::Director::getInstance();
    for (int i = 0; i < frames; ++i) {
        director.step(kFrame);
        ++m_frames;
        if (m_checkEveryFrame && m_fault.empty() && m_board) {
            std::string fault = consistencyFault(*m_board);
            if (!fault.empty()) {
                char at[48];
                std::snprintf(at, sizeof at, "frame %d: ", m_frames);
                m_fault = at + fault;
            }
        }
    }
}

bool BoardDriver::ended() const {
    if (!m_board) return true;
    if (m_board->isWin()) return true;
    return m_board->gameUI && m_board->gameUI->getStepOver();
}

bool BoardDriver::waitStable() {
    for (int i = 0; i < kMaxFramesPerTurn; ++i) {
        if (ended()) return false;
        if (m_board->isStable && !m_board->isMoving() && !m_board->isSwapping) return true;
        step();
    }
    return false;
}

void BoardDriver::tap(engine::Vec2 cell) {
    const engine::Vec2 world = m_board->convertToWorldSpace(m_board->cellCentre(cell));
    engine::TouchDispatcher& touches = engine::Director::getInstance().getTouchDispatcher();
    const int id = ++m_touchId;
    touches.touchBegan(id, world);
    touches.touchEnded(id, world);
}

bool BoardDriver::play(const Move& move) {
    if (!waitStable()) return false;
    const engine::Vec2 a(static_cast<float>(move.x), static_cast<float>(move.y));
    const engine::Vec2 b(static_cast<float>(move.x + move.dx),
                         static_cast<float>(move.y + move.dy));
    m_board->setSelItem(nullptr);
    tap(a);
    tap(b);
    if (!m_board->isSwapping) {
        m_board->setSelItem(nullptr);
        return false;
    }
    step();
    waitStable();
    return true;
}

std::vector<BoardDriver::Move> BoardDriver::allowedMoves(bool formingRunOnly) const {
    std::vector<Move> moves;
    if (!m_board) return moves;
    moves.reserve(64);
    appendMoves(readSwapView(*m_board), formingRunOnly, moves);
    return moves;
}

bool BoardDriver::pickMove(Move& out, int anyChancePercent) {
    // Nothing changes between the two searches, so both read the board once.
    SwapView view;
    if (m_board) view = readSwapView(*m_board);
    std::vector<Move>& moves = m_moves;
    moves.clear();
    if (anyChancePercent <= 0 || mMath::random(100) >= anyChancePercent)
        appendMoves(view, true, moves);
    if (moves.empty()) appendMoves(view, false, moves);
    if (moves.empty()) return false;
    out = moves[static_cast<std::size_t>(mMath::random(static_cast<int>(moves.size())))];
    return true;
}

BoardDriver::Result BoardDriver::result() const {
    Result r;
    if (!m_board) return r;
    r.score = m_board->score;
    r.won = m_board->isWin();
    if (BoardHud* hud = m_board->gameUI.get()) {
        r.movesUsed = m_startMoves - hud->getStep();
        r.outOfMoves = hud->getStepOver();
        for (const BoardTargetCounter* c : hud->getTargetNodes())
            if (c->getCollected() < c->getRequired())
                r.targetsLeft += c->getRequired() - c->getCollected();
    }
    r.digest = digest();
    return r;
}

std::uint64_t BoardDriver::digest() const {
    std::uint64_t h = 14695981039346656037ull;
    const auto mix = [&h](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            h ^= (v >> (8 * i)) & 0xffu;
            h *= 1099511628211ull;
        }
    };
    if (!m_board) return h;
    for (CellBits word : m_board->grid) mix(word);
    mix(static_cast<std::uint32_t>(m_board->score));
    mix(static_cast<std::uint32_t>(m_board->gameUI ? m_board->gameUI->getStep() : 0));
    return h;
}

std::string BoardDriver::consistencyFault(const mMapBase& board) {
    char text[160];
    int owners[kBoardMaxCells * kBoardMaxCells] = {};
    for (const auto& node : board.itemBox->getChildren()) {
        const auto* item = static_cast<const mMapItem*>(node.get());
        if (item->isCollected || item->isFlying) continue;
        const int x = static_cast<int>(std::floor(item->getPos().x));
        const int y = static_cast<int>(std::floor(item->getPos().y));
        if (!board.isInMap(x, y)) {
            std::snprintf(text, sizeof text, "piece %d outside the map at (%d, %d)", item->index, x,
                          y);
            return text;
        }
        const CellBits word = board.getCell(x, y);
        if (item->getTag() != board.tagOf(item->getPos())) {
            std::snprintf(text, sizeof text, "piece %d at (%d, %d) has tag %d", item->index, x, y,
                          item->getTag());
            return text;
        }
        if (static_cast<int>(word & CELL_ID_MASK) != item->index || !(word & CELL_OCCUPIED)) {
            std::snprintf(text, sizeof text, "piece %d at (%d, %d) but the cell word is 0x%x",
                          item->index, x, y, static_cast<unsigned>(word));
            return text;
        }
        if (!(word & CELL_PLAYABLE)) {
            std::snprintf(text, sizeof text, "piece %d on the unplayable cell (%d, %d)",
                          item->index, x, y);
            return text;
        }
        if (++owners[x * kBoardMaxCells + y] > 1) {
            std::snprintf(text, sizeof text, "two pieces in (%d, %d)", x, y);
            return text;
        }
    }
    for (int x = 0; x < board.columns(); ++x) {
        for (int y = 0; y < board.rows(); ++y) {
            const engine::Vec2 cell(static_cast<float>(x), static_cast<float>(y));
            if (board.getItemByPos(cell) != board.findItemByWalk(cell)) {
                std::snprintf(text, sizeof text, "the piece found at (%d, %d) is not the walk's", x,
                              y);
                return text;
            }
            const CellBits word = board.getCell(x, y);
            if (owners[x * kBoardMaxCells + y]) continue;
            if ((word & CELL_OCCUPIED) || (word & CELL_ID_MASK)) {
                std::snprintf(text, sizeof text,
                              "cell (%d, %d) holds no piece but its word is 0x%x", x, y,
                              static_cast<unsigned>(word));
                return text;
            }
        }
    }
    return {};
}
