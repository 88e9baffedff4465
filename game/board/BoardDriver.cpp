/*
 * Plays board levels without a person: load() builds a level from a seed, play() makes a move
 * through real touch events, and step() advances the director by fixed frames until the board
 * rests. result() and digest() sum up the state so that runs can be compared. The optional check
 * after each frame compares the pieces with the grid words and keeps the first fault found. load()
 * has to succeed before play() can do anything, as a driver without a board counts as ended.
 */
#include "board/BoardDriver.h"

#include <cstdio>

#include "board/mMapHelp.h"
#include "board/mMapItem.h"
#include "core/mData.h"
#include "core/mMath.h"
#include "core/mSave.h"
#include "engine/scene/Director.h"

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

// The old board goes first, then the seed and mode are set before createByID, so random numbers it
// draws from mMath follow from this seed. On false there is no board left, not even the previous
// one.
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
    m_board = mMapBase::createByID(level, mode, m_logicOnly);
    if (!m_board) return false;
    // So does the lesson of a tutorial level: a headless game plays without it.
    if (m_board->help) {
        m_board->help->removeFromParent();
        // The board's pointer is cleared along with the removal, so that it does not point at a
        // node that may be gone.
        m_board->help = nullptr;
    }
    m_scene->addChild(m_board.get(), 1);
    // The baseline from which result() works out the moves used; a board without a HUD counts from
    // 0.
    m_startMoves = m_board->gameUI ? m_board->gameUI->getStep() : 0;
    m_frames = 0;
    m_fault.clear();
    return true;
}

// Applies to the current board at once and is remembered for those that load() creates later.
void BoardDriver::setLogicOnly(bool on) {
    m_logicOnly = on;
    if (m_board) m_board->setLogicOnly(on);
}

// Each frame lasts kFrame whatever the real time, so a run does not depend on the machine's speed.
void BoardDriver::step(int frames) {
    engine::Director& director = engine::Director::getInstance();
    for (int i = 0; i < frames; ++i) {
        director.step(kFrame);
        ++m_frames;
        // Once a fault is recorded the check stops, so m_fault names the first bad frame and not a
        // consequence of it. Frames count from 1 after a load, as in "frame 12: ".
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

// No board counts as ended, which lets waitStable() and play() give up before they touch a null
// board.
bool BoardDriver::ended() const {
    if (!m_board) return true;
    if (m_board->isWin()) return true;
    return m_board->gameUI && m_board->gameUI->getStepOver();
}

// The state is tested before each step, so a board at rest costs no frame. False means either that
// the game ended or that kMaxFramesPerTurn frames passed without rest.
bool BoardDriver::waitStable() {
    for (int i = 0; i < kMaxFramesPerTurn; ++i) {
        if (ended()) return false;
        if (m_board->isStable && !m_board->isMoving() && !m_board->isSwapping) return true;
        step();
    }
    return false;
}

void BoardDriver::tap(engine::Vec2 world) {
    engine::TouchDispatcher& touches = engine::Director::getInstance().getTouchDispatcher();
    // Each tap gets a fresh touch id, so the dispatcher cannot take it for an earlier touch.
    const int id = ++m_touchId;
    touches.touchBegan(id, world);
    touches.touchEnded(id, world);
}

// Taps the cell and then the neighbour at (dx, dy), as a player would: x 3, y 4 with dx 1, dy 0
// taps (3, 4) and (4, 4). True means that a swap began, even if the game ends while it settles.
bool BoardDriver::play(const Move& move) {
    if (!waitStable()) return false;
    const engine::Vec2 a(static_cast<float>(move.x), static_cast<float>(move.y));
    const engine::Vec2 b(static_cast<float>(move.x + move.dx),
                         static_cast<float>(move.y + move.dy));
    // A piece still selected from before could pair with the first tap and swap the wrong cells.
    m_board->setSelItem(nullptr);
    // A tap moves no node, so the board's place in the world found for the first tap holds
    // for the second.
    const engine::AffineTransform toWorld = m_board->nodeToWorldTransform();
    tap(toWorld.apply(m_board->cellCentre(a)));
    tap(toWorld.apply(m_board->cellCentre(b)));
    // Read before any frame passes, so it shows whether the second tap itself started a swap. If
    // not, the selection is cleared so that it cannot affect the next move.
    if (!m_board->isSwapping) {
        m_board->setSelItem(nullptr);
        return false;
    }
    // The wait's result is dropped on purpose: a move that ends the game was still played.
    step();
    waitStable();
    return true;
}

BoardDriver::Result BoardDriver::result() const {
    Result r;
    if (!m_board) return r;
    r.score = m_board->score;
    r.won = m_board->isWin();
    if (BoardHud* hud = m_board->gameUI.get()) {
        // With 25 moves at the start and 22 left, 3 were used.
        r.movesUsed = m_startMoves - hud->getStep();
        r.outOfMoves = hud->getStepOver();
        // Only shortfalls are added, so a surplus on one target does not offset another: 12 of 10
        // and 5 of 8 leave 3.
        for (const BoardTargetCounter* c : hud->getTargetNodes())
            if (c->getCollected() < c->getRequired())
                r.targetsLeft += c->getRequired() - c->getCollected();
    }
    r.digest = digest();
    return r;
}

// A 64-bit FNV-1a hash over the grid words, the score and the moves left, in that fixed order.
// Changing the order or the set of values changes every digest, so stored ones would no longer
// match.
std::uint64_t BoardDriver::digest() const {
    std::uint64_t h = 14695981039346656037ull;
    const auto mix = [&h](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            // Bytes are taken by shifting, lowest first, so the digest does not depend on the
            // machine's byte order: 0x01020304 feeds 04, 03, 02, 01.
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

// Checks in two passes, from the pieces to the grid and then from the cells back to the pieces,
// and returns the first fault as text or an empty string.
std::string BoardDriver::consistencyFault(const mMapBase& board) {
    char text[160];
    int owners[kBoardMaxCells * kBoardMaxCells] = {};
    for (const auto& node : board.itemBox->getChildren()) {
        // The cast is unchecked, so itemBox may hold nothing but mMapItem nodes.
        const auto* item = static_cast<const mMapItem*>(node.get());
        // Collected and flying pieces are not counted as owners, so the second pass expects the
        // cells they left to be cleared already.
        if (item->isCollected || item->isFlying) continue;
        const int x = cellOf(item->getPos().x);
        const int y = cellOf(item->getPos().y);
        // This has to come before the cell is read and before owners is indexed, since both rely
        // on coordinates within the map.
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
        // The word must carry the piece's own index in its id bits and have the occupied bit set;
        // either one alone is a fault.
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
        // The table is flat, one run of kBoardMaxCells entries per column. The second piece to
        // claim a cell raises its count to 2.
        if (++owners[x * kBoardMaxCells + y] > 1) {
            std::snprintf(text, sizeof text, "two pieces in (%d, %d)", x, y);
            return text;
        }
    }
    for (int x = 0; x < board.columns(); ++x) {
        for (int y = 0; y < board.rows(); ++y) {
            const engine::Vec2 cell(static_cast<float>(x), static_cast<float>(y));
            // The board's two ways of finding a piece must agree on every cell, empty ones
            // included.
            if (board.getItemByPos(cell) != board.findItemByWalk(cell)) {
                std::snprintf(text, sizeof text, "the piece found at (%d, %d) is not the walk's", x,
                              y);
                return text;
            }
            const CellBits word = board.getCell(x, y);
            // Cells with an owner were compared in the first pass; the others must have neither
            // the occupied bit nor an id left over.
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
