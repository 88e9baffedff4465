#include "board/BoardDriver.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <utility>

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

// The item parts of the grid with a ring of empty cells around it, so a run walk needs no
// bound checks (an 11 by 11 board at most).
constexpr int kPaddedSide = kBoardMaxCells + 2;
using ItemParts = std::array<CellBits, kPaddedSide * kPaddedSide>;

std::size_t padded(int x, int y) {
    return static_cast<std::size_t>((x + 1) * kPaddedSide + (y + 1));
}

// Whether the piece now at (x, y) stands in a run of three or more along a row or column.
bool inRun(const ItemParts& items, int x, int y) {
    const CellBits id = items[padded(x, y)];
    if (id == 0) return false;
    int across = 1, down = 1;
    for (int c = x - 1; items[padded(c, y)] == id; --c) ++across;
    for (int c = x + 1; items[padded(c, y)] == id; ++c) ++across;
    if (across >= 3) return true;
    for (int r = y - 1; items[padded(x, r)] == id; --r) ++down;
    for (int r = y + 1; items[padded(x, r)] == id; ++r) ++down;
    return down >= 3;
}

// Tries the swap of two cells on the copy and puts it back.
bool swapFormsRun(ItemParts& items, int ax, int ay, int bx, int by) {
    CellBits& a = items[padded(ax, ay)];
    CellBits& b = items[padded(bx, by)];
    if (a == b) return false;
    std::swap(a, b);
    const bool forms = inRun(items, ax, ay) || inRun(items, bx, by);
    std::swap(a, b);
    return forms;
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
    mMapBase& b = *m_board;
    // The board's cells (11 by 11 at most), checked here rather than through isInMap.
    const int cols = std::min(b.columns(), kBoardMaxCells);
    const int rowCount = std::min(b.rows(), kBoardMaxCells);
    const auto inMap = [cols, rowCount](int x, int y) {
        return x >= 0 && y >= 0 && x < cols && y < rowCount;
    };
    // The piece standing in each cell, found in one walk over the pieces (the same piece
    // getItemByPos answers: the first one under the cell's tag not yet collected).
    std::array<mMapItem*, kBoardMaxCells * kBoardMaxCells> at{};
    const int width = b.columns();
    if (width > 0) {
        for (const auto& node : b.itemBox->getChildren()) {
            const int tag = node->getTag();
            if (tag < 0) continue;
            auto* item = static_cast<mMapItem*>(node.get());
            if (item->isCollected) continue;
            const int x = tag % width, y = tag / width;
            if (!inMap(x, y)) continue;
            mMapItem*& slot = at[static_cast<std::size_t>(x * kBoardMaxCells + y)];
            if (!slot) slot = item;
        }
    }
    const auto pieceAt = [&at, &inMap](int x, int y) -> mMapItem* {
        return inMap(x, y) ? at[static_cast<std::size_t>(x * kBoardMaxCells + y)] : nullptr;
    };
    ItemParts items{};
    if (formingRunOnly)
        for (int x = 0; x < cols; ++x)
            for (int y = 0; y < rowCount; ++y)
                items[padded(x, y)] = b.wordAt(x, y) & CELL_ITEM_MASK;
    moves.reserve(64);
    for (int y = 0; y < rowCount; ++y) {
        for (int x = 0; x < cols; ++x) {
            const engine::Vec2 s(static_cast<float>(x), static_cast<float>(y));
            mMapItem* first = pieceAt(x, y);
            if (!touchable(first) || (b.wordAt(x, y) & CELL_LOCKED)) continue;
            for (const Move& m : {Move{x, y, 1, 0}, Move{x, y, 0, 1}}) {
                const engine::Vec2 t(static_cast<float>(x + m.dx), static_cast<float>(y + m.dy));
                mMapItem* second = pieceAt(x + m.dx, y + m.dy);
                if (!touchable(second)) continue;
                // The run test reads only the copy, so it goes before the board's own checks.
                if (formingRunOnly && !swapFormsRun(items, x, y, x + m.dx, y + m.dy)) continue;
                if (!b.canSwap(s, t)) continue;
                moves.push_back(m);
            }
        }
    }
    return moves;
}

bool BoardDriver::pickMove(Move& out, int anyChancePercent) {
    std::vector<Move> moves;
    if (anyChancePercent <= 0 || mMath::random(100) >= anyChancePercent) moves = allowedMoves(true);
    if (moves.empty()) moves = allowedMoves(false);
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
