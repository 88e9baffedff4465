// Gravity and refill: pieces drop straight through empty cells and holes, slide one cell
// diagonally into cells nothing can fill from above, and the spawners drop new pieces
// from the weighted pool. The grid changes at once; the piece animations follow.
#include <algorithm>
#include <cmath>

#include "board/itemMaker.h"
#include "board/mMapBase.h"
#include "board/mMapItem.h"
#include "board/mMapItemKinds.h"
#include "engine/actions/Actions.h"

namespace {

// Rounds down (cells are whole numbers, or -1 off the board) without a call to floor.
int toInt(float v) {
    const int i = static_cast<int>(v);
    return static_cast<float>(i) > v ? i - 1 : i;
}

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

}  // namespace

engine::Vec2 mMapBase::getBlankPos(int x, int y) const {
    return engine::Vec2(x, blankRow(*this, x, y));
}

bool mMapBase::fallDown(mMapItem* item) {
    if (!item) return false;
    const int x = toInt(item->getPos().x), y = toInt(item->getPos().y);
    if (wordAt(x, y) & (CELL_WALL_BELOW | CELL_LOCKED)) return false;
    const int targetRow = blankRow(*this, x, y);
    if (targetRow > y) {
        moveItemToBox(item, engine::Vec2(x, targetRow));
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
        moveItemToBox(item, engine::Vec2(x + side, y + 1));
        return true;
    }
    return false;
}

void mMapBase::moveItemToBox(mMapItem* item, engine::Vec2 to) {
    if (!item) return;
    const engine::Vec2 from = item->getPos();
    const int fx = toInt(from.x), fy = toInt(from.y), tx = toInt(to.x), ty = toInt(to.y);
    clearCellBits(fx, fy, CELL_OCCUPIED);
    addCellBits(tx, ty, CELL_OCCUPIED);
    setCell(fx, fy, wordAt(fx, fy) & CELL_FIXED_MASK);
    setCell(
        tx, ty,
        (wordAt(tx, ty) & CELL_FIXED_MASK) | (static_cast<CellBits>(item->index) & CELL_ID_MASK));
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
    item->setTag(tagOf(to));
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
        for (int pass = 0; pass < kMaxLogicPasses; ++pass) {
            passChanges = 0;
            passDrew = false;
            gravityPass();
            if (passChanges == 0) break;
        }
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
    // A fall may reorder nothing, but hold the pieces while the pass walks them.
    const auto& children = itemBox->getChildren();
    for (std::size_t i = 0; i < children.size(); ++i) {
        auto* item = static_cast<mMapItem*>(children[i].get());
        if (item->isCollected) continue;  // off the board, waiting to be scored
        if (item->inMove) {
            isBoardMoving = true;
            needCheckDelete = true;
            continue;
        }
        if (item->getPos().x >= 0 && item->needDropAnim) item->playDropAnim();
        const bool moved = fallDown(item);
        if (moved) ++passChanges;
        if (!isBoardMoving) isBoardMoving = moved;
        if (isBoardMoving) needCheckDelete = true;
    }
    tryMakeItem();
    return isBoardMoving;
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

void mMapBase::tryMakeItem() {
    for (const auto& node : makerBox->getChildren()) {
        auto* maker = static_cast<itemMaker*>(node.get());
        const engine::Vec2 s = maker->getPos();
        const int sx = toInt(s.x), sy = toInt(s.y);
        // A spawner whose own cell still holds a piece (or is locked) waits.
        if (wordAt(sx, sy) & (CELL_OCCUPIED | CELL_LOCKED)) continue;
        const int landingRow = blankRow(*this, sx, sy);
        if (landingRow <= sy) continue;
        const engine::Vec2 landing(sx, landingRow);
        passDrew = true;
        const int id = drawRefillId(landing);
        if (id == 0) continue;
        engine::RefPtr<mMapItem> item;
        if (isGhostId(id)) {
            item = mMapItem_Ghost::createByID(id);
            if (item) item->canSelect = false;
        } else if (isLittleId(id)) {
            item = mMapitem_Little::createByID(id);
        } else {
            item = logicOnly ? mMapItem::createBare(id) : mMapItem::createByID(id);
        }
        if (!item) continue;
        addItemToBox(s, item.get());
        fallDown(item.get());
        ++passChanges;
        // The new piece is on its way down: the board is moving.
        isBoardMoving = true;
    }
}
