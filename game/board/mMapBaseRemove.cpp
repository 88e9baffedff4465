// Removal waves: the matched groups leave the board together; sticks between matched
// pieces crack, little pieces merge, neighbours take hits that become counts, keys on an
// exit cell are collected, started power-ups fire and the power-ups the shapes earned are
// laid down. Also the single-piece removal and the cross removal of power-up 32.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "board/BoardParticles.h"
#include "board/mMapBase.h"
#include "board/mMapBuff.h"
#include "board/mMapHelp.h"
#include "board/mMapItem.h"
#include "board/mMapSpecial.h"
#include "board/mTipNumNode.h"
#include "core/mData.h"
#include "core/mMusic.h"
#include "engine/base/Log.h"

namespace {

// Whether a cell lies in the board's widest map with whole coordinates.
bool isWholeMapCell(engine::Vec2 cell) {
    const auto whole = [](float c) {
        return c >= 0 && c < static_cast<float>(kBoardMaxCells) &&
               static_cast<float>(static_cast<int>(c)) == c;
    };
    return whole(cell.x) && whole(cell.y);
}

int rotationOf(const mMapSpecial* stick) {
    int r = static_cast<int>(std::lround(stick->getRotation())) % 360;
    return r < 0 ? r + 360 : r;
}

// The neighbour across a stick and the wall bit the stick set, by its rotation.
bool acrossStick(int rotation, int x, int y, int& nx, int& ny, int& wx, int& wy, CellBits& wall) {
    const StickWall w = stickWallOf(rotation, x, y);
    nx = w.acrossX;
    ny = w.acrossY;
    wx = w.x;
    wy = w.y;
    wall = w.wall;
    return wall != 0;
}

// Plays the sound of the n-th wave of a turn; the usual ones are named once.
void playComboSound(int combo) {
    static const std::array<std::string, 5> usual = {"sfx_spirit_3_1.mp3", "sfx_spirit_3_2.mp3",
                                                     "sfx_spirit_3_3.mp3", "sfx_spirit_3_4.mp3",
                                                     "sfx_spirit_3_5.mp3"};
    if (combo >= 1 && combo <= 5) {
        mMusic::playEffect(usual[static_cast<std::size_t>(combo - 1)]);
        return;
    }
    char name[40];
    std::snprintf(name, sizeof name, "sfx_spirit_3_%d.mp3", combo);
    mMusic::playEffect(name);
}

// The cells of a removal group, a line each, and an empty line after them.
void logGroup(const mMapBase::ItemGroup& group) {
    for (const auto& item : group) engine::log("%f %f", item->getPos().x, item->getPos().y);
    engine::log("%s", "");
}

}  // namespace

bool mMapBase::checkDelete() {
    if (!needCheckDelete) return false;
    if (removeDelay > 0) return true;
    // No piece has a hit or a mark yet: the pieces this wave touches are all it settles.
    listingTouches = touchesSinceSettle == 0 && keysAddedToBox == 0;
    touchedPieces.clear();
    const GroupList groups = getRemoveItemArray();
    const bool found = !groups.empty();
    const auto made = tryMakeBuffByList(groups);
    removeStickByList(groups);
    removeItemsByList(groups);
    if (isSwapping) changeAddNum();
    collectKeys(settleWaveCounts());
    runBuff();
    for (const auto& buff : made) addBuffToBox(buff->getPos(), buff.get());
    needCheckDelete = false;
    return found;
}

std::vector<engine::RefPtr<mMapItem>> mMapBase::settleWaveCounts() {
    std::vector<engine::RefPtr<mMapItem>> keys;
    if (listingTouches)
        settleTouchedPieces();
    else
        settleEveryPiece(keys);
    listingTouches = false;
    touchedPieces.clear();
    touchesSinceSettle = 0;
    return keys;
}

namespace {

void settleCount(mMapItem* item) {
    // Without hits the count stays as it is, which setAddNum ignores.
    if (item->hitCount != 0) item->setAddNum(item->getAddNum() + item->hitCount);
    item->hitCount = 0;
    item->isBuffMarked = false;
}

}  // namespace

void mMapBase::settleEveryPiece(std::vector<engine::RefPtr<mMapItem>>& keys) {
    for (const auto& node : itemBox->getChildren()) {
        auto* item = static_cast<mMapItem*>(node.get());
        settleCount(item);
        // A count changes neither a piece's id nor the order of the pieces, so these are
        // the keys a walk after this one would find.
        if (item->index == TileGID_ITEM_Key) keys.emplace_back(item);
    }
}

void mMapBase::settleTouchedPieces() {
    // Every other piece has neither a hit nor a mark, and the box has lost none of these
    // since the wave began. Clearing is the same in any order; only the counts that change
    // have effects whose order shows, so those alone go in the box's order.
    countedPieces.clear();
    for (mMapItem* item : touchedPieces) {
        if (item->getParent() != itemBox) continue;
        if (item->hitCount != 0 && item->takesCount(item->getAddNum() + item->hitCount))
            countedPieces.push_back(item);
        else
            item->hitCount = 0;
        item->isBuffMarked = false;
    }
    if (countedPieces.empty()) return;
    std::sort(countedPieces.begin(), countedPieces.end(),
              [](const mMapItem* a, const mMapItem* b) { return engine::Node::drawsBefore(a, b); });
    // A piece is listed when it is first touched; one listed twice still settles once.
    countedPieces.erase(std::unique(countedPieces.begin(), countedPieces.end()),
                        countedPieces.end());
    for (mMapItem* item : countedPieces) {
        item->setAddNum(item->getAddNum() + item->hitCount);
        item->hitCount = 0;
    }
}

void mMapBase::collectKeys(const std::vector<engine::RefPtr<mMapItem>>& keys) {
    for (const auto& key : keys) {
        engine::log("key");
        if (key->isFlying || key->isCollected) continue;
        const engine::Vec2 c = key->getPos();
        if (!(getCell(cellOf(c.x), cellOf(c.y)) & CELL_KEY_EXIT)) continue;
        if (level >= 1) {
            const int word = (level - 1) / 12, bit = (level - 1) % 12;
            if (word < static_cast<int>(mData::keyData.size())) mData::keyData[word] |= 1 << bit;
        }
        mData::saveStageData(static_cast<unsigned>(mData::m_CurSelLevel), true);
        mData::addKey(1);
        removeItem_pre(key.get(), false);
    }
}

void mMapBase::removeItemsByList(const GroupList& groups) {
    for (const ItemGroup& group : groups) {
        if (engine::logListening()) logGroup(group);
        if (group.size() < 3) continue;
        const int reference = group[2]->index;
        if (isLittleId(reference))
            removeLittleGroup(group);
        else if (isColorId(reference))
            removeColourGroup(group);
    }
    if (groups.empty()) return;
    removeDelay = kWaveDelay;
    ++comboCount;
    playComboSound(std::min(comboCount, 5));
    if (mData::m_CurMode == Game_Type_Story && gameUI)
        if (BoardMascot* girl = gameUI->getGirl())
            if (girl->getAction() == "zhanli") girl->setAction("deyi");
}

void mMapBase::removeLittleGroup(const ItemGroup& group) {
    std::vector<mMapItem*> pieces;
    for (const auto& item : group) pieces.push_back(item.get());
    engine::Vec2 centre;
    getCenterPos(pieces, centre);
    const int colour = group[2]->index - 6;
    for (const auto& item : group) {
        if (item->isFrozen) {
            item->setFreeze(false);
            removeItem_pre(item.get(), false);
        } else {
            removeItem_pre(item.get(), true);
        }
    }
    boardHost().complateByTye(14, 1);
    // The merged piece needs a free cell; a piece that stayed there keeps it.
    if (getCell(cellOf(centre.x), cellOf(centre.y)) & CELL_OCCUPIED) return;
    if (auto merged = logicOnly ? mMapItem::createBare(colour) : mMapItem::createByID(colour)) {
        addItemToBox(centre, merged.get());
        needCheckDelete = true;
    }
}

void mMapBase::removeColourGroup(const ItemGroup& group) {
    if (group[2]->isTargetPiece) {
        int sum = 0, minX = 99, maxX = -1, minY = 99, maxY = -1;
        for (const auto& item : group) {
            if (!item->isFrozen) sum += item->getAddNum();
            const int x = cellOf(item->getPos().x), y = cellOf(item->getPos().y);
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
        int cx = -1, cy = -1;
        getCrossing(group, cx, cy);
        if (cx < 0) cx = minX + (maxX - minX) / 2;
        if (cy < 0) cy = minY + (maxY - minY) / 2;
        if (engine::Node* layer = logicOnly ? nullptr : boardHost().getItemFlyLayer()) {
            auto tip = mTipNumNode::create();
            tip->make(sum);
            const engine::Vec2 world = convertToWorldSpace(cellCentre(engine::Vec2(cx, cy)));
            tip->setPosition(layer->convertToNodeSpace(world));
            layer->addChild(tip.get());
            tip->startMove();
        }
    }
    std::vector<mMapItem*> frozen;
    for (const auto& item : group) {
        if (item->isFrozen)
            frozen.push_back(item.get());
        else
            removeItem_pre(item.get(), true);
    }
    for (mMapItem* item : frozen) item->setFreeze(false);
}

void mMapBase::removeItem_pre(mMapItem* item, bool hitNeighbours) {
    if (!item) return;
    // A piece that has already left the grid in this wave is not removed twice.
    if (item->isCollected || item->isFlying) return;
    engine::RefPtr<mMapItem> keep(item);
    const engine::Vec2 cell = item->getPos();
    if (hitNeighbours && !item->isFrozen) {
        for (mMapItem* n : getItemsAroundPos(cell)) {
            if (n->isCollected || n->isFrozen) {
                engine::log("冻着");
                continue;
            }
            n->hitBy(item);
        }
    }
    if (!logicOnly) {
        const bool tinted = item->index >= 1 && item->index <= 12;
        if (auto burst = BoardParticles::burst(tinted, item->getEffectColor())) {
            burst->setPosition(cellCentre(cell));
            addChild(burst.get(), 999);
        }
    }
    if (item->isFrozen) {
        item->setFreeze(false);
    } else {
        if (help) help->onDelItem(cell);
        // Most waves meet no power-up at all: an empty box needs no lookup.
        if (mMapBuff* buff = buffBox->getChildrenCount() > 0 ? getBuffByPos(cell) : nullptr) {
            buff->start(item->index);
            isBuffRunning = true;
        }
        const int x = cellOf(cell.x), y = cellOf(cell.y);
        // The cell may already hold the piece that replaced this one; leave that alone.
        if (static_cast<int>(getCell(x, y) & CELL_ID_MASK) == item->index)
            clearCellBits(x, y, CELL_ID_MASK | CELL_OCCUPIED);
        clearCellBits(x, y, CELL_MATCHED);
        if (item->isTargetPiece || item->index == TileGID_ITEM_Key)
            item->fly();
        else
            item->isCollected = true;
    }
    isStable = false;
}

void mMapBase::replaceItemByItem(mMapItem* old, mMapItem* replacement) {
    if (!old || !replacement) return;
    engine::RefPtr<mMapItem> keep(old);
    const engine::Vec2 cell = old->getPos();
    old->setTag(kReplacedTag);
    old->isCollected = true;
    addItemToBox(cell, replacement);
    if (help) help->onChangeItem(cell);
    isStable = false;
}

mMapBase::Neighbours mMapBase::getItemsAroundPos(engine::Vec2 cell) const {
    Neighbours out;
    const auto add = [&out](mMapItem* item) {
        if (item) out.items[out.count++] = item;
    };
    // A piece stands on a whole cell of the map: the tags around it are whole cells' tags,
    // which need none of the float checks.
    if (isWholeMapCell(cell)) {
        const int x = static_cast<int>(cell.x), y = static_cast<int>(cell.y);
        add(getItemByTag(tagOfCell(x, y - 1)));
        add(getItemByTag(tagOfCell(x, y + 1)));
        add(getItemByTag(tagOfCell(x - 1, y)));
        add(getItemByTag(tagOfCell(x + 1, y)));
        return out;
    }
    const engine::Vec2 around[] = {
        {cell.x, cell.y - 1}, {cell.x, cell.y + 1}, {cell.x - 1, cell.y}, {cell.x + 1, cell.y}};
    for (const engine::Vec2& c : around) add(getItemByPos(c));
    return out;
}

void mMapBase::hitStick(mMapSpecial* stick, int x, int y, bool report) {
    if (!stick) return;
    engine::RefPtr<mMapSpecial> keep(stick);
    const int rotation = rotationOf(stick);
    int nx = 0, ny = 0, wx = 0, wy = 0;
    CellBits wall = 0;
    if (!acrossStick(rotation, x, y, nx, ny, wx, wy, wall)) return;
    if (stick->specialId == TileGID_SPECIAL_Stick) {
        stick->removeFromParent();
        if (auto cracked = mMapSpecial::createByID(TileGID_SPECIAL_StickCracked, !logicOnly)) {
            cracked->setRotation(static_cast<float>(rotation));
            addSpecialToBox(engine::Vec2(x, y), cracked.get());
        }
    } else if (stick->specialId == TileGID_SPECIAL_StickCracked) {
        clearCellBits(wx, wy, wall);
        clearCellBits(x, y, CELL_STICK);
        stick->removeFromParent();
        if (report) boardHost().complateByTye(15, 1);
    }
}

void mMapBase::removeStickByList(const GroupList& groups) {
    for (const ItemGroup& group : groups) {
        for (const auto& item : group) {
            const int x = cellOf(item->getPos().x), y = cellOf(item->getPos().y);
            if (!(getCell(x, y) & CELL_STICK)) continue;
            mMapSpecial* stick = getStickByPos(item->getPos());
            if (!stick) continue;
            int nx = 0, ny = 0, wx = 0, wy = 0;
            CellBits wall = 0;
            if (!acrossStick(rotationOf(stick), x, y, nx, ny, wx, wy, wall)) continue;
            mMapItem* other = getItemByPos(engine::Vec2(nx, ny));
            if (!other) continue;
            bool sameGroup = false;
            for (const auto& p : group) sameGroup = sameGroup || p.get() == other;
            if (sameGroup) hitStick(stick, x, y, true);
        }
    }
}

void mMapBase::removeStick() {
    for (int x = 0; x < columns(); ++x) {
        for (int y = 0; y < rows(); ++y) {
            if (!(getCell(x, y) & CELL_STICK)) continue;
            mMapSpecial* stick = getStickByPos(engine::Vec2(x, y));
            if (!stick) continue;
            int nx = 0, ny = 0, wx = 0, wy = 0;
            CellBits wall = 0;
            if (!acrossStick(rotationOf(stick), x, y, nx, ny, wx, wy, wall)) continue;
            const CellBits a = getCell(x, y), b = getCell(nx, ny);
            if ((a & CELL_MATCHED) && (b & CELL_MATCHED) &&
                (a & CELL_ITEM_MASK) == (b & CELL_ITEM_MASK))
                hitStick(stick, x, y, true);
        }
    }
}

void mMapBase::removeCross(engine::Vec2 cell) {
    engine::log("删除十字");
    const int cx = cellOf(cell.x), cy = cellOf(cell.y);
    const auto hit = [this](int x, int y) {
        mMapItem* item = getItemByPos(engine::Vec2(x, y));
        if (!item) return;
        if (isColorId(item->index) || item->index == TileGID_ITEM_Diamond)
            removeItem_pre(item, false);
        else if (isLittleId(item->index))
            item->setFreeze(false);
        else if (isGhostId(item->index) || isBlockerId(item->index))
            item->hitBy(nullptr);
    };
    for (int r = 0; r < rows(); ++r) hit(cx, r);
    for (int c = 0; c < columns(); ++c)
        if (c != cx) hit(c, cy);
    for (int r = 0; r < rows(); ++r) {
        mMapSpecial* stick = getStickByPos(engine::Vec2(cx, r));
        if (!stick) continue;
        const int rotation = rotationOf(stick);
        if (rotation == 0 || rotation == 180) hitStick(stick, cx, r, false);
    }
    for (int c = 0; c < columns(); ++c) {
        mMapSpecial* stick = getStickByPos(engine::Vec2(c, cy));
        if (!stick) continue;
        const int rotation = rotationOf(stick);
        if (rotation == 90 || rotation == 270) hitStick(stick, c, cy, false);
    }
    runBuff();
}

void mMapBase::removeSameColor(engine::Vec2 cell) {
    mMapItem* at = getItemByPos(cell);
    if (!at) return;
    int colour = at->index;
    if (isLittleId(colour)) {
        removeItem_pre(at, false);
        colour -= 6;
    }
    if (!isColorId(colour)) return;
    std::vector<engine::RefPtr<mMapItem>> same;
    for (const auto& node : itemBox->getChildren()) {
        auto* item = static_cast<mMapItem*>(node.get());
        if (item->index == colour) same.emplace_back(item);
    }
    for (const auto& item : same) removeItem_pre(item.get(), false);
}

void mMapBase::changeAddNum() {
    for (const auto& node : itemBox->getChildren()) {
        auto* item = static_cast<mMapItem*>(node.get());
        // setAddNum ignores a count that stays as it is.
        if (item->getAddNum() != 1) item->setAddNum(1);
    }
}

void mMapBase::runBuff() {
    std::vector<engine::RefPtr<mMapBuff>> pending;
    for (const auto& node : buffBox->getChildren()) {
        auto* buff = static_cast<mMapBuff*>(node.get());
        if (buff->isPending) pending.emplace_back(buff);
    }
    for (const auto& buff : pending) {
        // A cross fired earlier in this loop may already have fired this one.
        if (!buff->isPending) continue;
        buff->fire();
    }
}
