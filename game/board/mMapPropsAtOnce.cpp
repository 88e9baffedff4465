// The boosters that act on the whole board at once: 3 (shuffle), 7 (little pieces grow) and
// 8 (ghosts go).
#include "board/mMapBase.h"
#include "board/mMapItem.h"
#include "board/mMapItemKinds.h"
#include "board/mMapPropsBoosters.h"
#include "engine/base/Log.h"

namespace {

// Every piece standing in a cell, row by row from row 0 and from column 0 within a row.
template <class Fn>
void forEachCell(mMapBase& board, Fn&& fn) {
    for (int y = 0; y < board.rows(); ++y) {
        for (int x = 0; x < board.columns(); ++x) {
            const engine::Vec2 cell(static_cast<float>(x), static_cast<float>(y));
            mMapItem* item = board.getItemByPos(cell);
            if (item && !item->isCollected && !item->isFlying) fn(item, cell);
        }
    }
}

}  // namespace

// --- 3: shuffle ----------------------------------------------------------------------------

engine::RefPtr<mPropNode_03> mPropNode_03::create() {
    return makeBooster<mPropNode_03>();
}

bool mPropNode_03::init() {
    if (!mPropNode::init()) return false;
    takeDescription("nihao5");
    return true;
}

void mPropNode_03::doLogic() {
    if (!board) return;
    board->wash();
    board->needCheckDelete = true;
    consumeOne();
}

// --- 7: little pieces grow -------------------------------------------------------------------

engine::RefPtr<mPropNode_07> mPropNode_07::create() {
    return makeBooster<mPropNode_07>();
}

bool mPropNode_07::init() {
    if (!mPropNode::init()) return false;
    takeDescription("nihao9");
    return true;
}

void mPropNode_07::doLogic() {
    if (!board) return;
    forEachCell(*board, [this](mMapItem* item, engine::Vec2 cell) {
        auto* little = dynamic_cast<mMapitem_Little*>(item);
        if (!little || !isLittleId(little->index)) return;
        little->change();
        board->addEffectToPos("caihong", cell);
    });
    board->isStable = false;
    board->needCheckDelete = true;
    consumeOne();
}

// --- 8: ghosts go ----------------------------------------------------------------------------

engine::RefPtr<mPropNode_08> mPropNode_08::create() {
    return makeBooster<mPropNode_08>();
}

bool mPropNode_08::init() {
    if (!mPropNode::init()) return false;
    takeDescription("nihao10");
    return true;
}

void mPropNode_08::doLogic() {
    if (!board) return;
    forEachCell(*board, [this](mMapItem* item, engine::Vec2 cell) {
        auto* ghost = dynamic_cast<mMapItem_Ghost*>(item);
        if (!ghost || !isGhostId(ghost->index)) return;
        engine::RefPtr<mMapItem> keep(ghost);
        // A stunned ghost dies of one hit; any other needs a second.
        const bool stunned = ghost->isStun();
        ghost->hitBy(nullptr);
        if (!stunned) ghost->hitBy(nullptr);
        board->addEffectToPos("caihong", cell);
    });
    board->isStable = false;
    consumeOne();
}
