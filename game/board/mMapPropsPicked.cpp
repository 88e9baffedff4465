// The boosters that act on a piece the player picks: 1 (one hit), 2 (power-up 31), 4 (the
// 3 by 3 block), 5 (power-up 32) and 6 (power-up 33).
#include <cmath>

#include "board/mMapBase.h"
#include "board/mMapBuff.h"
#include "board/mMapItem.h"
#include "board/mMapPropsBoosters.h"
#include "board/mMapSpecial.h"
#include "engine/base/Log.h"

namespace {

// The picker passes null for a touch outside the map, and this test turns it away before accepts()
// reads the index.
bool isOnBoard(const mMapItem* item) {
    return item && !item->isCollected && !item->isFlying;
}

// A range test: it relies on the ids from Normal1 to Little6 staying in one unbroken run.
bool isPieceId(int id) {
    return id >= TileGID_ITEM_Normal1 && id <= TileGID_ITEM_Little6;
}

}  // namespace

engine::RefPtr<mPropNode> createBooster(int id) {
    switch (id) {
        case PROP_SINGLE:
            return mPropNode_01::create();
        case PROP_ADDNUM:
            return mPropNode_02::create();
        case PROP_WASH:
            return mPropNode_03::create();
        case PROP_BLOCK3:
            return mPropNode_04::create();
        case PROP_CROSS:
            return mPropNode_05::create();
        case PROP_COLOR:
            return mPropNode_06::create();
        case PROP_LITTLE:
            return mPropNode_07::create();
        case PROP_GHOST:
            return mPropNode_08::create();
        case PROP_ROCKET:
            return mPropNode_09::create();
        case PROP_ADDSTEP:
            return mPropNode_10::create();
        default:
            return nullptr;
    }
}

void mPropNodeTarget::doLogic() {
    if (bar) bar->showAsk(this);
}

// The order matters: map and cell are set first, then start() gets the colour, and only then does
// the buff join buffBox and fire. A null buff, piece or board makes the call do nothing.
void mPropNodeTarget::fireBuffAt(mMapBuff* buff, mMapItem* piece, bool start) {
    if (!buff || !piece || !board) return;
    // Holds the buff to the end of the method, whatever fire() does to its place in buffBox.
    engine::RefPtr<mMapBuff> keep(buff);
    buff->setMap(board);
    // The cell first: the kinds mark what they will act on from it.
    buff->setPos(piece->getPos());
    // setPos takes the board cell, setPosition the point where the node is drawn, so both are
    // needed.
    buff->setPosition(board->cellCentre(piece->getPos()));
    if (start) buff->start(piece->index);
    board->buffBox->addChild(buff);
    buff->fire();
    board->isBuffRunning = true;
}

// --- 1: one hit -------------------------------------------------------------------------------

engine::RefPtr<mPropNode_01> mPropNode_01::create() {
    return makeBooster<mPropNode_01>();
}

bool mPropNode_01::init() {
    if (!mPropNode::init()) return false;
    takeDescription("nihao3");
    return true;
}

void mPropNode_01::doLogic() {
    engine::log("mPropNode_01::doLogic()");
    if (bar) bar->showAsk(this);
}

bool mPropNode_01::accepts(int id) {
    return isBlockerId(id) || isGhostId(id) || id == TileGID_ITEM_Diamond || isPieceId(id);
}

// Returning true makes the picker close and spend one booster, so each refusal has to come before
// the board is changed.
bool mPropNode_01::canDoLogicOnItem(mMapItem* item) {
    if (!board || !isOnBoard(item) || !accepts(item->index)) return false;
    // Hitting or removing the piece can drop the board's reference to it; this one keeps it alive
    // until the method returns.
    engine::RefPtr<mMapItem> keep(item);
    const int id = item->index;
    if (isBlockerId(id) || isGhostId(id)) {
        if (isGhostId(id))
            engine::log("item->index>=TileGID_ITEM_Ghost1 && item->index<=TileGID_ITEM_Ghost6");
        item->hitBy(nullptr);
    } else if (id == TileGID_ITEM_Diamond) {
        // A power-up under the diamond is started, and fires with the board's next run.
        board->removeItem_pre(item, false);
        engine::log("item->index==TileGID_ITEM_Diamond");
    } else {
        // The selection is dropped first so that it can't stay on a piece that is about to go.
        board->setSelItem(nullptr);
        board->removeItem_pre(item, false);
        engine::log("item->index>=TileGID_ITEM_Normal1 && item->index<=TileGID_ITEM_Little6");
        // Runs the power-ups straight away, where the diamond branch leaves them to the next run.
        board->runBuff();
    }
    return true;
}

// --- 2: power-up 31 --------------------------------------------------------------------------

engine::RefPtr<mPropNode_02> mPropNode_02::create() {
    return makeBooster<mPropNode_02>();
}

bool mPropNode_02::init() {
    if (!mPropNode::init()) return false;
    takeDescription("nihao4");
    return true;
}

bool mPropNode_02::accepts(int id) {
    return isPieceId(id);
}

bool mPropNode_02::canDoLogicOnItem(mMapItem* item) {
    if (!board || !isOnBoard(item) || !accepts(item->index)) return false;
    auto buff = mMapBuff_AddNum::createByID(TileGID_BUFF_AddNum);
    // Nothing on the board has changed yet, so a failed creation costs the player no booster.
    if (!buff) return false;
    fireBuffAt(buff.get(), item, true);
    return true;
}

// --- 4: the 3 by 3 block --------------------------------------------------------------------

engine::RefPtr<mPropNode_04> mPropNode_04::create() {
    return makeBooster<mPropNode_04>();
}

bool mPropNode_04::init() {
    if (!mPropNode::init()) return false;
    takeDescription("nihao6");
    return true;
}

bool mPropNode_04::accepts(int id) {
    return isPieceId(id) || id == TileGID_ITEM_Diamond;
}

bool mPropNode_04::canDoLogicOnItem(mMapItem* item) {
    if (!board || !isOnBoard(item) || !accepts(item->index)) return false;
    engine::RefPtr<mMapItem> keep(item);
    // Copied before the loop, because the picked piece is itself struck when the loop reaches (cx,
    // cy).
    const engine::Vec2 centre = item->getPos();
    const int cx = static_cast<int>(centre.x), cy = static_cast<int>(centre.y);
    board->addEffectToPos("sanlianxiao", centre);
    // Keeps the power-up phase open for a second while the block goes.
    if (auto timer = mMapBuff_NoUse::createByID(TileGID_BUFF_AddNum))
        fireBuffAt(timer.get(), item, false);
    // A pick at (0, 4) covers columns -1 to 1 and rows 3 to 5; column -1 is off the map, so six
    // cells are struck.
    for (int y = cy - 1; y <= cy + 1; ++y) {
        for (int x = cx - 1; x <= cx + 1; ++x) {
            // The level's own size, which may be smaller than the 11 by 11 grid.
            if (!board->isInMap(x, y)) continue;
            strikePiece(x, y);
            // Called even when the cell holds no piece, since a stick stands in its cell
            // independently of one.
            strikeStick(x, y, cx, cy);
        }
    }
    // Run once after the whole block is struck, so power-ups started by different cells go in the
    // same run.
    board->runBuff();
    return true;
}

// Looks the piece up afresh for each cell, so one already collected or flying from an earlier
// strike is passed over. Unlike booster 1 it doesn't call runBuff(); the caller does that after
// the loop. Ids outside the three groups are left alone.
void mPropNode_04::strikePiece(int x, int y) {
    mMapItem* piece =
        board->getItemByPos(engine::Vec2(static_cast<float>(x), static_cast<float>(y)));
    if (!isOnBoard(piece)) return;
    const int id = piece->index;
    if (isBlockerId(id) || isGhostId(id)) {
        piece->hitBy(nullptr);
    } else if (id == TileGID_ITEM_Diamond) {
        board->removeItem_pre(piece, false);
    } else if (isPieceId(id)) {
        board->setSelItem(nullptr);
        board->removeItem_pre(piece, false);
    }
}

// Takes one layer off a stick: a whole one turns cracked, a cracked one goes together with its
// wall. The cell struck is (x, y), and (cx, cy) is the block's centre, needed to tell inner edges
// from the border.
void mPropNode_04::strikeStick(int x, int y, int cx, int cy) {
    const engine::Vec2 cell(static_cast<float>(x), static_cast<float>(y));
    mMapSpecial* stick = board->getStickByPos(cell);
    if (!stick) return;
    engine::RefPtr<mMapSpecial> keep(stick);
    const int r = stick->edgeRotation();
    // A stick on the block's outer border walls it off from the outside: left alone.
    if ((r == 0 && y == cy - 1) || (r == 180 && y == cy + 1) || (r == 270 && x == cx - 1) ||
        (r == 90 && x == cx + 1))
        return;
    const StickWall edge = stickWallOf(r, x, y);
    // A rotation that names no edge has no wall bit to clear, so the stick is left as it is.
    if (edge.wall == 0) return;
    if (stick->specialId == TileGID_SPECIAL_Stick) {
        // The wall bits are not touched here, so the cracked stick still walls the cell off until
        // another strike.
        stick->removeFromParent();
        if (auto cracked = mMapSpecial::createByID(TileGID_SPECIAL_StickCracked)) {
            // The same rotation is kept so that the next strike works out the same edge and clears
            // the right bit.
            cracked->setRotation(static_cast<float>(r));
            board->addSpecialToBox(cell, cracked.get());
        }
    } else if (stick->specialId == TileGID_SPECIAL_StickCracked) {
        // The wall bit may sit in a neighbour's word while CELL_STICK is in the stick's own. A
        // stick at (4, 4) turned 270 clears CELL_WALL_RIGHT at (3, 4) and CELL_STICK at (4, 4).
        board->clearCellBits(edge.x, edge.y, edge.wall);
        board->clearCellBits(x, y, CELL_STICK);
        stick->removeFromParent();
    }
}

// --- 5: power-up 32 --------------------------------------------------------------------------

engine::RefPtr<mPropNode_05> mPropNode_05::create() {
    return makeBooster<mPropNode_05>();
}

bool mPropNode_05::init() {
    if (!mPropNode::init()) return false;
    takeDescription("nihao7");
    return true;
}

// A diamond is accepted as well, and then its id is what fireBuffAt() passes to start().
bool mPropNode_05::accepts(int id) {
    return isPieceId(id) || id == TileGID_ITEM_Diamond;
}

bool mPropNode_05::canDoLogicOnItem(mMapItem* item) {
    if (!board || !isOnBoard(item) || !accepts(item->index)) return false;
    auto buff = mMapBuff_Cross::createByID(TileGID_BUFF_Cross);
    if (!buff) return false;
    fireBuffAt(buff.get(), item, true);
    return true;
}

// --- 6: power-up 33 --------------------------------------------------------------------------

engine::RefPtr<mPropNode_06> mPropNode_06::create() {
    return makeBooster<mPropNode_06>();
}

bool mPropNode_06::init() {
    if (!mPropNode::init()) return false;
    takeDescription("nihao8");
    return true;
}

// Diamonds are refused here, unlike in boosters 4 and 5, because this power-up goes by the colour
// of the picked piece.
bool mPropNode_06::accepts(int id) {
    return isPieceId(id);
}

bool mPropNode_06::canDoLogicOnItem(mMapItem* item) {
    if (!board || !isOnBoard(item) || !accepts(item->index)) return false;
    auto buff = mMapBuff_ColorDestory::createByID(TileGID_BUFF_ColorDestory);
    if (!buff) return false;
    // start() must run here, as the piece's index tells the buff which colour was picked.
    fireBuffAt(buff.get(), item, true);
    return true;
}
