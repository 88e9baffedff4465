/*
 * Builds the board's layers and places pieces, sticks and power-ups on them by cell. A cell
 * becomes a tag through tagOf and a point through cellCentre; the tag is what later lookups search
 * the layers for. Pieces and sticks are also written into the grid words, which have to agree with
 * the nodes. init must run first because it makes the layers, and the map and tile sizes must be
 * set before anything is added, since a map of size 0 has no cells. onExit ends the flights still
 * under way.
 */
#include "board/mMapBase.h"

#include <algorithm>

#include "board/BoardParticles.h"
#include "board/mBullet.h"
#include "board/mBulletArray.h"
#include "board/mMapBuff.h"
#include "board/mMapDialog.h"
#include "board/mMapHelp.h"
#include "board/mMapItem.h"
#include "board/mMapSpecial.h"
#include "board/mMapTouchControl.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

engine::RefPtr<mMapBase> mMapBase::create() {
    return engine::makeRef<mMapBase>();
}

mMapBase::~mMapBase() = default;

bool mMapBase::init() {
    score = comboCount = 0;
    removeDelay = hintTimer = 0;
    isFirstTick = true;
    win = false;
    winStep = 0;
    auto box = [this](int z) {
        auto node = engine::Node::create();
        addChild(node.get(), z);
        // The raw pointer stays valid after the local reference ends, because the board now holds
        // the node as its child.
        return node.get();
    };
    buffBox = box(1);
    glowBox = box(4);
    itemBox = box(1);
    // Pieces are looked up by cell tag all the turn long.
    itemBox->indexChildrenByTag();
    box(2);  // an empty layer between the pieces and the sticks
    specialBox = box(3);
    effectBox = box(4);
    makerBox = box(0);
    // Until a real size is set, tagOf answers -1 for every cell, so lookups find nothing.
    mapSize = engine::Size(0, 0);
    grid.fill(0);
    isBoardMoving = true;
    auto touch = mMapTouchControl::create();
    touch->setMap(this);
    addChild(touch.get(), 0);
    touchControl = touch.get();
    schedule([this](float dt) { tick(dt); }, "tick");
    return true;
}

void mMapBase::onExit() {
    engine::log("mapExit");
    // A finale cut short leaves no bonus shot aiming at a board that has gone, and the
    // game's speed is normal again.
    if (winBullets) {
        // Dropping the array alone would leave the shots attached to their parent, so they are
        // taken off first.
        winBullets->clear();
        winBullets.reset();
    }
    winShotsPending = false;
    // A flight never outlives its board.
    dropFlights();
    if (engine::Director* d = engine::Director::peekInstance()) d->getScheduler().setTimeScale(1);
    engine::Node::onExit();
}

// --- cells -------------------------------------------------------------------------------

int mMapBase::tagOf(engine::Vec2 cell) const {
    // The floor of a coordinate lies in [0, n) exactly when the coordinate does (and a NaN
    // in none), so the map test needs no floor; lookups by cell ask this all turn long.
    const auto within = [](float c, int count) {
        return c >= 0 && c < static_cast<float>(std::min(count, kBoardMaxCells));
    };
    if (!within(cell.x, columns()) || !within(cell.y, rows())) return -1;
    // Tags count along the rows: on a map 9 wide, cell (3,2) has tag 3 + 2 * 9 = 21. The
    // coordinates should be whole, as half a row would add half a width to the tag.
    return static_cast<int>(cell.x + cell.y * mapSize.width);
}

engine::Vec2 mMapBase::cellCentre(engine::Vec2 cell) const {
    // Rows count from the top but positions from the bottom, hence the flip. With 10 rows and
    // tiles of 70, cell (2,3) has its centre at (175, 455).
    return engine::Vec2((cell.x + 0.5f) * tileSize.width,
                        (mapSize.height - (cell.y + 0.5f)) * tileSize.height);
}

engine::Vec2 mMapBase::getPosByPosition(engine::Vec2 p) const {
    if (tileSize.width <= 0 || tileSize.height <= 0) return engine::Vec2(-1, -1);
    const int x = cellOf(p.x / tileSize.width);
    // Undoes the flip of cellCentre: with 10 rows and tiles of 70, y 455 is 6 whole tiles up, and
    // 10 - 6 - 1 gives row 3. The result is not limited to the map, so callers may get a cell that
    // tagOf refuses.
    const int y = rows() - cellOf(p.y / tileSize.height) - 1;
    return engine::Vec2(static_cast<float>(x), static_cast<float>(y));
}

// --- the boxes ---------------------------------------------------------------------------

void mMapBase::setSelItem(mMapItem* item) {
    // The old piece is deselected first, so choosing the same piece again leaves it selected. Null
    // just clears the selection.
    if (selItem) selItem->setSelect(false);
    if (item) item->setSelect(true);
    selItem = item;
}

void mMapBase::addItemToBox(engine::Vec2 cell, mMapItem* item) {
    if (!item) return;
    const int x = cellOf(cell.x), y = cellOf(cell.y);
    if (!isInMap(x, y)) {
        engine::log("mMapBase: no cell (%d, %d) for piece %d", x, y, item->index);
        return;
    }
    enterItemBox(item, cell, tagOf(cell));
    CellBits& word = grid[cellIndex(x, y)];
    word |= CELL_OCCUPIED;
    // Only the bits under CELL_FIXED_MASK survive from the old word; the id of an earlier piece
    // must go, or it would mix with the new one.
    word = (word & CELL_FIXED_MASK) | (static_cast<CellBits>(item->index) & CELL_ID_MASK);
    // Set after the word is rebuilt, so that the mask cannot take it away again.
    if (isBlockerId(item->index)) word |= CELL_LOCKED;
}

void mMapBase::enterItemBox(mMapItem* item, engine::Vec2 cell, int tag) {
    if (isTarget(item->index)) item->isTargetPiece = true;
    if (item->index == TileGID_ITEM_Key) ++keysAddedToBox;
    item->setMap(this);
    item->setAnchorPoint(engine::Vec2(0.5f, 0));
    const engine::Vec2 centre = cellCentre(cell);
    // The anchor is at the middle of the lower edge, so the piece is lowered by half its height to
    // sit centred: one 60 high in a cell with its centre at 455 is placed at 425.
    item->setPosition(centre.x, centre.y - item->getContentSize().height / 2);
    itemBox->addChild(item, 0, tag);
    item->setPos(cell);
}

bool mMapBase::addSpecialToBox(engine::Vec2 cell, mMapSpecial* special) {
    if (!special) return false;
    const int x = cellOf(cell.x), y = cellOf(cell.y);
    if (!isInMap(x, y)) {
        engine::log("mMapBase: no cell (%d, %d) for special %d", x, y, special->specialId);
        return false;
    }
    special->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    special->setPosition(cellCentre(cell));
    special->setPos(cell);
    if (special->specialId == TileGID_SPECIAL_Ice) {
        // Ice does not become a node of its own: it is a state of the piece in the cell. The piece
        // must therefore be added before its ice; on an empty cell nothing is frozen, yet the
        // result is still true.
        if (mMapItem* item = getItemByPos(cell)) item->setFreeze(true);
        return true;
    }
    if (special->specialId != TileGID_SPECIAL_Stick &&
        special->specialId != TileGID_SPECIAL_StickCracked)
        return false;
    const int rotation = special->edgeRotation();
    const StickWall edge = stickWallOf(rotation, x, y);
    // The walled edge may be stored in a neighbouring cell, so that cell has to be in the map too.
    // Nothing has been written to the grid yet, and a refused stick leaves no trace.
    if (edge.wall == 0 || !isInMap(edge.x, edge.y)) {
        engine::log("mMapBase: stick at (%d, %d) turned %d walls no edge of the map", x, y,
                    rotation);
        return false;
    }
    // The stick mark goes to the stick's own cell, the wall to the cell that stores the edge.
    addCellBits(x, y, CELL_STICK);
    addCellBits(edge.x, edge.y, edge.wall);
    specialBox->addChild(special, 0, tagOf(cell));
    return true;
}

mMapSpecial* mMapBase::getStickByPos(engine::Vec2 cell) const {
    const int tag = tagOf(cell);
    if (tag < 0) return nullptr;
    return dynamic_cast<mMapSpecial*>(specialBox->getChildByTag(tag));
}

void mMapBase::addBuffToBox(engine::Vec2 cell, mMapBuff* buff) {
    if (!buff) return;
    const int tag = tagOf(cell);
    if (tag < 0) {
        engine::log("mMapBase: no cell (%.0f, %.0f) for power-up %d", cell.x, cell.y, buff->buffId);
        return;
    }
    buff->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    buff->setPosition(cellCentre(cell));
    buff->setPos(cell);
    buffBox->addChild(buff, 0, tag);
    buff->setMap(this);
    if (logicOnly) return;  // the glow and the sparkle are for the eye alone
    auto glow = buff->makeBuffEffect();
    // The glow lives in a layer of its own and is no child of the power-up, so it needs the
    // position copied.
    glow->setPosition(buff->getPosition());
    glowBox->addChild(glow.get());
    if (auto sparkle = BoardParticles::sparkle()) {
        sparkle->setPosition(buff->getPosition());
        glowBox->addChild(sparkle.get(), 2);
    }
}

void mMapBase::setLogicOnly(bool on) {
    logicOnly = on;
    // The glows stop with their pulses; a power-up lets go of its glow when it fires.
    if (on && glowBox) glowBox->removeAllChildren();
}

mMapBuff* mMapBase::getBuffByPos(engine::Vec2 cell) const {
    const int tag = tagOf(cell);
    if (tag < 0) return nullptr;
    return dynamic_cast<mMapBuff*>(buffBox->getChildByTag(tag));
}

mMapItem* mMapBase::getItemByPos(engine::Vec2 cell) const {
    return getItemByTag(tagOf(cell));
}

mMapItem* mMapBase::getItemByTag(int tag) const {
    if (tag < 0) return nullptr;
    // A piece already taken off keeps its tag until the turn cycle scores it; the piece
    // standing in the cell is the first one in child order not collected.
    mMapItem* first = nullptr;
    for (engine::Node* node : itemBox->childrenWithTag(tag)) {
        // The unchecked cast relies on itemBox holding nothing but pieces.
        auto* item = static_cast<mMapItem*>(node);
        if (item->isCollected) continue;
        // The tag lookup is not relied on for child order, so the earliest piece is picked by
        // comparison.
        if (!first || engine::Node::drawsBefore(item, first)) first = item;
    }
    return first;
}

mMapItem* mMapBase::findItemByWalk(engine::Vec2 cell) const {
    const int tag = tagOf(cell);
    if (tag < 0) return nullptr;
    // Answers the same question as getItemByPos without the tag index, by going through the
    // children in order, so its cost grows with the number of pieces.
    for (const auto& node : itemBox->getChildren()) {
        if (node->getTag() != tag) continue;
        auto* item = static_cast<mMapItem*>(node.get());
        if (!item->isCollected) return item;
    }
    return nullptr;
}

void mMapBase::addScore(int n) {
    score += n;
    // The display is given the new total and not the amount added; without one the score is still
    // kept.
    if (gameUI) gameUI->setScore(score);
}
