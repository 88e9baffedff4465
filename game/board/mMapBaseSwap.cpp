// The swap of two pieces: both cell words trade their item parts and both pieces slide
// into each other's cell. Used for the player's swap and for the swap back.
#include <cmath>

#include "board/mMapBase.h"
#include "board/mMapItem.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"

namespace {

// Board units per second: the slide lasts the distance divided by this, so pieces 60 units apart
// take 0.2 s.
constexpr float kSwapSpeed = 300;

}  // namespace

void mMapBase::exchangeItem(mMapItem* a, mMapItem* b) {
    if (!a || !b || a == b) return;
    // A piece that has left the grid has no cell to trade.
    if (!standsOnGrid(a) || !standsOnGrid(b)) {
        engine::log("exchangeItem: piece %d or %d is off the board", a->index, b->index);
        return;
    }
    engine::RefPtr<mMapItem> keepA(a), keepB(b);
    const engine::Vec2 ca = a->getPos(), cb = b->getPos();
    const int ax = cellOf(ca.x), ay = cellOf(ca.y), bx = cellOf(cb.x), by = cellOf(cb.y);
    const CellBits wa = getCell(ax, ay), wb = getCell(bx, by);
    // Only the item bits travel; the fixed bits belong to the cell and stay. Both words are read
    // before either write, since the second write still needs a's old word.
    setCell(ax, ay, (wb & CELL_ITEM_MASK) | (wa & CELL_FIXED_MASK));
    setCell(bx, by, (wa & CELL_ITEM_MASK) | (wb & CELL_FIXED_MASK));
    const engine::Vec2 pa = a->getPosition(), pb = b->getPosition();
    mMapItem::_MOVE_KIND kindA = mMapItem::MOVE_KIND_UP, kindB = mMapItem::MOVE_KIND_DOWN;
    // Rows count downward: a piece going from row 4 to row 5 moves down, its partner up.
    if (ay == by) {
        kindA = ax < bx ? mMapItem::MOVE_KIND_RIGHT : mMapItem::MOVE_KIND_LEFT;
        kindB = ax < bx ? mMapItem::MOVE_KIND_LEFT : mMapItem::MOVE_KIND_RIGHT;
    } else {
        kindA = ay < by ? mMapItem::MOVE_KIND_DOWN : mMapItem::MOVE_KIND_UP;
        kindB = ay < by ? mMapItem::MOVE_KIND_UP : mMapItem::MOVE_KIND_DOWN;
    }
    if (logicOnly) {
        a->landAt(pb, kindA);
        b->landAt(pa, kindB);
    } else {
        const float t = std::hypot(pa.x - pb.x, pa.y - pb.y) / kSwapSpeed;
        a->startMoveAction(engine::MoveTo::create(t, pb).get(), kindA);
        b->startMoveAction(engine::MoveTo::create(t, pa).get(), kindB);
    }
    // Tag and cell change at once, even while the picture still slides, so each piece agrees with
    // the cell words written above.
    a->setTag(tagOf(cb));
    a->setPos(cb);
    b->setTag(tagOf(ca));
    b->setPos(ca);
    isBoardMoving = !logicOnly;
    needCheckDelete = true;
}

bool mMapBase::canSwap(engine::Vec2 s, engine::Vec2 t) const {
    const int sx = cellOf(s.x), sy = cellOf(s.y), tx = cellOf(t.x), ty = cellOf(t.y);
    const int dx = tx - sx, dy = ty - sy;
    // Exactly one step along one axis passes: the same cell gives 0, a diagonal 2.
    if (dx * dx + dy * dy != 1) return false;
    if (wordAt(tx, ty) & CELL_LOCKED) return false;
    // A wall is stored once, on the left or upper cell of the pair: going left from x = 3 to x = 2
    // tests the right wall of cell 2.
    if (dx == 1) return !(wordAt(sx, sy) & CELL_WALL_RIGHT);
    if (dx == -1) return !(wordAt(tx, ty) & CELL_WALL_RIGHT);
    if (dy == 1) return !(wordAt(sx, sy) & CELL_WALL_BELOW);
    return !(wordAt(tx, ty) & CELL_WALL_BELOW);
}

// The flags hand the pair to phaseSwapCheck, which waits for the slide, looks for runs of three or
// more and otherwise calls exchangeItem again.
void mMapBase::makePlayerSwap(mMapItem* touched, mMapItem* selected) {
    if (!touched || !selected) return;
    exchangeItem(touched, selected);
    swapItemA = touched;
    swapItemB = selected;
    isSwapping = true;
    isStable = false;
    swapChecked = false;
}
