// Little pieces change into the colour piece of their colour (booster 7).

#include "board/mMapBase.h"
#include "board/mMapItemKinds.h"
#include "engine/actions/Actions.h"

// Little piece 9 becomes colour piece 3. The result may be null, which both callers test.
engine::RefPtr<mMapItem> mMapitem_Little::makeColourPiece() const {
    const int id = colourOf(index);
    if (board && board->isLogicOnly()) return mMapItem::createBare(id);
    auto piece = mMapItem::createByID(id);
    if (piece) piece->playDropAnim();
    return piece;
}

void mMapitem_Little::change() {
    if (isCollected || isFlying) return;
    // Must come while the piece still holds its cell, because thawing clears the lock bit there
    // and pays the score.
    setFreeze(false);
    if (!board) {
        isCollected = true;
        return;
    }
    // Keeps this object alive until the function ends, whatever the board releases while it takes
    // the new piece.
    engine::RefPtr<mMapitem_Little> keep(this);
    const engine::Vec2 at = getPos();
    const int x = cellOf(at.x), y = cellOf(at.y);
    if (static_cast<int>(board->getCell(x, y) & CELL_ID_MASK) == index)
        board->clearCellBits(x, y, CELL_ID_MASK);
    // Taken off first, so the cell's piece is the new one from here on.
    isCollected = true;
    if (auto piece = makeColourPiece()) board->addItemToBox(at, piece.get());
}

void mMapitem_Little::moveAndDel(engine::Vec2 point) {
    // An earlier move would pull against the slide, so it is stopped first; the slide then takes
    // over its tag.
    stopActionByTag(kMoveActionTag);
    auto slide = engine::Sequence::create(engine::MoveTo::create(0.2f, point),
                                          engine::CallFunc::create([this] {
                                              if (board) board->removeItem_pre(this, false);
                                          }));
    slide->setTag(kMoveActionTag);
    runAction(slide.get());
}

// Unlike change(), this neither thaws the piece nor clears the id in the cell word.
void mMapitem_Little::onLittleActionOver() {
    if (isCollected || !board) return;
    engine::RefPtr<mMapitem_Little> keep(this);
    const engine::Vec2 at = getPos();
    isCollected = true;
    if (auto piece = makeColourPiece()) board->addItemToBox(at, piece.get());
}
