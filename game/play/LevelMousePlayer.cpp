/*
 * Finds swaps by trying them on the board's own cells, picks one and turns it into mouse events at
 * window pixels. runSwaps feeds pickSwap, and a chosen swap goes to play, which checks that the
 * board is waiting, maps both cells to pixels and works the button. The trial writes are undone
 * before the next pair is tried, so a search leaves the grid as it found it.
 */
#include "play/LevelMousePlayer.h"

#include <algorithm>
#include <utility>

#include "board/BoardHost.h"
#include "board/mMapBase.h"
#include "board/mMapDialog.h"
#include "board/mMapItem.h"
#include "engine/scene/Director.h"

namespace {

// A piece counts when it can be selected, is not in flight and is a key or has an index from 1 to
// 12; an empty cell's null fails first.
bool touchable(const mMapItem* item) {
    return item && item->canSelect && !item->isFlying &&
           ((item->index >= 1 && item->index <= 12) || item->index == TileGID_ITEM_Key);
}

// Whether the piece id now standing at the cell is in a run of three or more.
bool inRun(const mMapBase& board, int x, int y) {
    const int id = static_cast<int>(board.getCell(x, y) & CELL_ITEM_MASK);
    const engine::Vec2 c(static_cast<float>(x), static_cast<float>(y));
    int hs = 0, he = 0, vs = 0, ve = 0;
    board.getSameTiles_horizontal(id, c, hs, he);
    board.getSameTiles_vertical(id, c, vs, ve);
    // Both ends are part of the run: pieces at columns 2 to 4 give 4 - 2 = 2, which passes, while
    // a pair gives 1 and fails.
    return he - hs > 1 || ve - vs > 1;
}

}  // namespace

bool LevelMousePlayer::isWaiting(const mMapBase& board) {
    if (board.isWin() || !board.isStable || board.isMoving() || board.isSwapping) return false;
    if (board.winStep > 0) return false;
    const BoardHud* hud = board.gameUI.get();
    // A board without a display can still wait for a move.
    return !hud || !hud->getStepOver();
}

bool LevelMousePlayer::isTalking(const mMapBase& board) {
    return board.dialog != nullptr;
}

std::vector<LevelMousePlayer::Swap> LevelMousePlayer::runSwaps(mMapBase& board) {
    std::vector<Swap> found;
    for (int y = 0; y < board.rows(); ++y) {
        for (int x = 0; x < board.columns(); ++x) {
            const engine::Vec2 s(static_cast<float>(x), static_cast<float>(y));
            if (!touchable(board.getItemByPos(s)) || (board.getCell(x, y) & CELL_LOCKED)) continue;
            // Looking right and down is enough: the pairs to the left and above were tried from
            // those cells, so no pair comes up twice.
            for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
                const int tx = x + dx, ty = y + dy;
                const engine::Vec2 t(static_cast<float>(tx), static_cast<float>(ty));
                if (!board.isInMap(tx, ty) || !touchable(board.getItemByPos(t))) continue;
                if (!board.canSwap(s, t)) continue;
                const CellBits a = board.getCell(x, y), b = board.getCell(tx, ty);
                // Exchanging two equal pieces would leave the grid as it is.
                if ((a & CELL_ITEM_MASK) == (b & CELL_ITEM_MASK)) continue;
                // Try it on the grid, then put the words back.
                board.setCell(x, y, (a & CELL_FIXED_MASK) | (b & CELL_ITEM_MASK));
                // The CELL_FIXED_MASK bits stay with their cell; just the item bits change places.
                board.setCell(tx, ty, (b & CELL_FIXED_MASK) | (a & CELL_ITEM_MASK));
                // After the exchange b's piece stands at (x, y), so a run there is of b's id. When
                // both ends complete a run, the one at (x, y) is reported. Zero means no run.
                int forms = 0;
                if (inRun(board, x, y))
                    forms = static_cast<int>(b & CELL_ID_MASK);
                else if (inRun(board, tx, ty))
                    forms = static_cast<int>(a & CELL_ID_MASK);
                board.setCell(x, y, a);
                board.setCell(tx, ty, b);
                if (forms) found.push_back({x, y, dx, dy, forms});
            }
        }
    }
    return found;
}

std::optional<LevelMousePlayer::Swap> LevelMousePlayer::pickSwap(mMapBase& board) {
    const std::vector<Swap> swaps = runSwaps(board);
    if (swaps.empty()) return std::nullopt;
    if (const BoardHud* hud = board.gameUI.get()) {
        for (const BoardTargetCounter* target : hud->getTargetNodes()) {
            // A target already met no longer steers the choice.
            if (target->getCollected() >= target->getRequired()) continue;
            // The lowest such swap: its fall stirs the most of the board.
            auto it = std::find_if(swaps.rbegin(), swaps.rend(), [&](const Swap& s) {
                return s.formsId == target->getTargetId();
            });
            if (it != swaps.rend()) return *it;
        }
    }
    // No wanted target can be served, so the last swap in cell order is taken, from the highest
    // row index that has one.
    return swaps.back();
}

engine::Vec2 LevelMousePlayer::pixelOfDesign(engine::Vec2 design) {
    const engine::Director& director = engine::Director::getInstance();
    const engine::Vec2 scale = director.getContentScale();
    const engine::Vec2 offset = director.getViewportOffset();
    // Design space counts y upwards and window pixels count it downwards, hence the flip: with a
    // height of 960, scale 1 and no offset, y = 100 becomes pixel 860.
    return {design.x * scale.x + offset.x,
            (director.getWinSize().height - design.y) * scale.y + offset.y};
}

engine::Vec2 LevelMousePlayer::pixelOfCell(const mMapBase& board, int x, int y) {
    const engine::Vec2 centre =
        board.cellCentre(engine::Vec2(static_cast<float>(x), static_cast<float>(y)));
    return pixelOfDesign(board.convertToWorldSpace(centre));
}

bool LevelMousePlayer::play(mMapBase& board, const Swap& swap, bool drag) {
    if (!isWaiting(board)) return false;
    const engine::Vec2 from = pixelOfCell(board, swap.x, swap.y);
    const engine::Vec2 to = pixelOfCell(board, swap.x + swap.dx, swap.y + swap.dy);
    // Starts with nothing selected, so the gesture does not depend on an earlier click.
    board.setSelItem(nullptr);
    if (drag) {
        m_mouse.press(from);
        // A few motion events on the way, as a real drag gives.
        for (int i = 1; i <= 4; ++i) m_mouse.move(from + (to - from) * (static_cast<float>(i) / 4));
        m_mouse.release(to);
    } else {
        click(from);
        click(to);
    }
    // isWaiting required this flag to be false, so true here means that this gesture started the
    // swap.
    return board.isSwapping;
}

void LevelMousePlayer::click(engine::Vec2 pixel) {
    m_mouse.press(pixel);
    m_mouse.release(pixel);
}
