// What happens to a piece from outside: hits, freezing, its count towards the target and
// its flight off the board.
#include <cmath>
#include <string>

#include "board/mMapBase.h"
#include "board/mMapHelp.h"
#include "board/mMapItem.h"
#include "board/mMapItemFly.h"
#include "board/mMapItemKinds.h"
#include "core/mData.h"
#include "core/mMusic.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"

namespace {

// Both helpers turn the piece's position into whole cell numbers, which is the form the board's
// cell calls take.
int cellX(const mMapItem* item) {
    return cellOf(item->getPos().x);
}
int cellY(const mMapItem* item) {
    return cellOf(item->getPos().y);
}

// Takes the piece's id, occupation and lock out of its cell word, when the word still
// names this piece.
void clearCellOf(mMapItem* item) {
    // Needs the piece's position intact, so it must run before fly(), which can move the piece to
    // (-1, -1). Does nothing without a board.
    mMapBase* board = item->board;
    if (!board) return;
    const int x = cellX(item), y = cellY(item);
    // The word holds a kind number, so the id bits go only while the cell still carries this kind;
    // a cell already given to another kind keeps its id.
    if (static_cast<int>(board->getCell(x, y) & CELL_ID_MASK) == item->index)
        board->clearCellBits(x, y, CELL_ID_MASK);
    board->clearCellBits(x, y, CELL_LOCKED | CELL_OCCUPIED);
}

// Straight-line distance. The flights below divide it by 900 to get their seconds, so 450 units
// take 0.5 s.
float distance(engine::Vec2 a, engine::Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace

// The piece's index picks the reaction. The hitter is read only by the diamond, so a null hitter
// is fine for the other kinds.
void mMapItem::hitBy(mMapItem* hitter) {
    switch (index) {
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
            // Must come before the increment: a count of 0 is what marks the first hit, so the
            // board hears of a piece once until hitCount is reset. A buff-marked piece is not
            // reported.
            if (board && hitCount == 0 && !isBuffMarked) board->noteTouched(this);
            hitCount += 1;
            return;
        // Each hit takes one layer by swapping the piece for the next kind. A three-layer piece
        // becomes two-layer, then one-layer, and the third hit takes it off.
        case TileGID_ITEM_Layer3:
        case TileGID_ITEM_Layer2: {
            mMusic::playEffect("sfx_spceial_2.mp3");
            if (!board) return;
            const int nextId =
                index == TileGID_ITEM_Layer3 ? TileGID_ITEM_Layer2 : TileGID_ITEM_Layer1;
            auto next =
                board->isLogicOnly() ? mMapItem::createBare(nextId) : mMapItem::createByID(nextId);
            if (next) board->replaceItemByItem(this, next.get());
            return;
        }
        case TileGID_ITEM_Layer1: {
            // Copied first, because fly() can change the position and the help still has to be
            // told the old cell.
            const engine::Vec2 at = cell;
            clearCellOf(this);
            mMusic::playEffect("sfx_spceial_2.mp3");
            // A target piece goes through fly() so that it can reach its counter; another one is
            // just marked as collected.
            if (isTargetPiece)
                fly();
            else
                isCollected = true;
            if (board && board->help) board->help->onDelItem(at);
            return;
        }
        case 13:
        case 14:
        case 15:
        case 16:
        case 17:
        case 18: {
            // The piece that was hit, never whatever else carries its tag.
            auto* ghost = dynamic_cast<mMapItem_Ghost*>(this);
            engine::log("打到小鬼了");
            if (!ghost) return;
            // The first hit stuns and pays the score. A hit that lands while the stun lasts
            // removes the ghost and adds no score here; once the stun has run out, a hit stuns it
            // again.
            if (!ghost->isStun()) {
                ghost->setStun();
                if (board) board->addScore(scoreValue);
                engine::log("打到小鬼了 打晕");
            } else {
                mMusic::playEffect("sfx_spceial_5.mp3");
                clearCellOf(this);
                engine::log("打到小鬼了 打死");
                if (board) board->removeItem_pre(this, false);
            }
            return;
        }
        case TileGID_ITEM_Diamond: {
            // The new colour comes from the hitter, so without one the diamond stays.
            if (!hitter || !board) return;
            int colour = 0;
            // A colour piece passes on its own id and a little piece its id less 6, so little
            // piece 9 gives colour 3. With another kind of hitter colour stays 0 and the diamond
            // is unchanged.
            if (isColorId(hitter->index))
                colour = hitter->index;
            else if (isLittleId(hitter->index))
                colour = hitter->index - 6;
            if (colour == 0) return;
            if (auto replacement = board->isLogicOnly() ? mMapItem::createBare(colour)
                                                        : mMapItem::createByID(colour))
                board->replaceItemByItem(this, replacement.get());
            mMusic::playEffect("sfx_spceial_4.mp3");
            return;
        }
        default:
            return;  // little pieces, guns and the key shrug hits off
    }
}

// Repeating the current state does nothing, so setFreeze(false) can be called on a piece that was
// never frozen without paying the thaw score.
void mMapItem::setFreeze(bool frozen) {
    if (isFrozen == frozen) return;
    isFrozen = frozen;
    const int x = cellX(this), y = cellY(this);
    if (frozen) {
        // The lock bit in the cell word mirrors isFrozen; the thaw below clears it again.
        if (board) board->addCellBits(x, y, CELL_LOCKED);
        if (!iceSprite) {
            // A logic-only board draws nothing: a plain node stands for the ice.
            engine::RefPtr<engine::Node> ice =
                board && board->isLogicOnly() ? nullptr
                                              : engine::Sprite::create("image/item/item20.png");
            // Also covers a picture that fails to load. Some node must exist, because the thaw
            // returns early when iceSprite is null and would then leave the cell locked.
            if (!ice) ice = engine::Node::create();
            const engine::Size s = getContentSize();
            ice->setPosition(s.width / 2, s.height / 2);
            addChild(ice.get());
            // A plain pointer: the piece's child list keeps the ice alive.
            iceSprite = ice.get();
        }
        if (board && board->help) board->help->onFreezeItem(cell);
        return;
    }
    if (!iceSprite) return;
    boardHost().complateByTye(12, 1);
    if (board) {
        // Thawing pays double: a piece worth 50 adds 100.
        board->addScore(2 * scoreValue);
        board->clearCellBits(x, y, CELL_LOCKED);
    }
    iceSprite->removeFromParent();
    // The node may be gone after its removal, and a pointer left here would also stop the next
    // freeze from building new ice.
    iceSprite = nullptr;
    mMusic::playEffect("sfx_spceial_3.mp3");
    if (board && !board->isLogicOnly()) board->addEffectToPos("qipao", cell);
}

// Refuses ids above 6, pieces in a swap run, frozen pieces and a count equal to the present one.
// In challenge mode the rest all take counts; in other modes only target pieces do.
bool mMapItem::takesCount(int n) const {
    if (index > 6 || isInSwapRun || n == addNum || isFrozen) return false;
    return mData::m_CurMode == Game_Type_Challenge || isTargetPiece;
}

void mMapItem::setAddNum(int n) {
    if (!takesCount(n)) return;
    // Compared before addNum is overwritten, so the help hears only of a rise.
    if (board && board->help && addNum < n) board->help->onItemAdd(cell);
    if (n <= 1) {
        // A buff mark absorbs one reset: a marked piece with count 5 loses the mark and keeps 5,
        // and the next reset brings it to 1.
        if (isBuffMarked) {
            isBuffMarked = false;
            return;
        }
        // Values of 1 and below, zero and negatives included, all end as 1 with the label hidden.
        addNum = 1;
        if (addNumLabel) addNumLabel->setVisible(false);
    } else {
        addNum = n;
        // A logic-only board shows no counts.
        if (addNumLabel && !(board && board->isLogicOnly())) {
            addNumLabel->setString(std::to_string(n));
            addNumLabel->setVisible(true);
            addNumLabel->setScale(1.5f);
            addNumLabel->runAction(engine::ScaleTo::create(0.15f, 1.0f));
        }
    }
    boardHost().complateByTye(33, addNum);
}

// Hides the piece and takes it out of play without marking it collected; that is left to the
// arrival. Callers must read the cell beforehand if they still need it.
void mMapItem::leaveGrid(engine::Node* target) {
    setPos(engine::Vec2(-1, -1));
    setTag(kFlyingTag);
    if (getParent())
        getParent()->reorderChild(this, 99);
    else
        setLocalZOrder(99);
    targetNode = target;
    setVisible(false);
}

// Destinations are tried in order: a key goes to the screen centre even while a boss lives, then
// comes a living boss, then the first matching counter. Failing all of these, the piece is
// collected on the spot.
void mMapItem::fly() {
    isFlying = true;
    inMove = true;
    // Doubled on every call, so fly() must run once per piece: 50 becomes 100, and a second call
    // would make it 200.
    scoreValue *= 2;
    moveSpeed = 0;
    isDropAnim = false;

    BoardHud* hud = board ? board->gameUI.get() : nullptr;
    BoardBoss* boss = hud ? hud->getBoss() : nullptr;
    if (index == TileGID_ITEM_Key) {
        flyToScreenCentre();
        return;
    }
    if (boss && boss->getBossLife() > 0) {
        flyToNode(boss, true);
        return;
    }
    BoardTargetCounter* counter = nullptr;
    if (hud) {
        for (BoardTargetCounter* c : hud->getTargetNodes()) {
            // A one-layer piece also matches a counter that asks for three-layer pieces, since
            // that is what is left of one after two hits.
            if (c->getTargetId() == index ||
                (index == TileGID_ITEM_Layer1 && c->getTargetId() == TileGID_ITEM_Layer3)) {
                counter = c;
                break;
            }
        }
    }
    if (!counter) {
        isCollected = true;
        return;
    }
    flyToCounter(counter);
}

void mMapItem::flyToCounter(BoardTargetCounter* counter) {
    // The shortcut needs both a logic-only board and no fly layer; otherwise flyToNode decides how
    // the piece arrives.
    if (!(board && board->isLogicOnly()) || boardHost().getItemFlyLayer()) {
        flyToNode(counter, false);
        return;
    }
    // No scene to fly over and nothing drawn: the count lands at once on the counter
    // just found, with no need to find it again from the piece's target.
    engine::RefPtr<mMapItem> keep(this);
    leaveGrid(counter);
    // The whole count is handed over at once, so a piece with addNum 4 passes 4 to the counter.
    counter->addNum(addNum);
    isCollected = true;
}

void mMapItem::flyToNode(engine::Node* target, bool toBoss) {
    leaveGrid(target);
    // The layer decides the way: with one, a copy flies over the scene; without one, the arrival
    // is handled within this call.
    engine::Node* layer = boardHost().getItemFlyLayer();
    if (!layer && board && board->isLogicOnly()) {
        // No scene to fly over and nothing drawn: the piece arrives at once, and no copy
        // is built for a flight nobody sees.
        mMapItemFly::arriveUnseen(this, toBoss);
        return;
    }
    auto copy = layer ? mMapItemFly::makeByItem(this) : nullptr;
    if (!copy) {
        // No scene to fly over (headless play): the piece arrives at once.
        auto arrival = mMapItemFly::makeByItem(this);
        if (toBoss)
            arrival->onMoveToBoss();
        else
            arrival->onMoveToTarget();
        return;
    }
    // Such a copy gets neither a position nor an action.
    if (copy->logicOnly) {
        // Nothing is drawn: the copy waits over the scene for the end of the frame, when
        // the board lands its flights in the order they took off.
        layer->addChild(copy.get());
        return;
    }
    // Leaving the grid moves the piece in its box's order only, never in space.
    const engine::Vec2 from = convertToWorldSpace(engine::Vec2(0, 0));
    const engine::Size s = target->getContentSize();
    // A boss is hit at its centre, a counter at its own origin.
    const engine::Vec2 to =
        toBoss ? target->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2))
               : target->convertToWorldSpace(engine::Vec2(0, 0));
    copy->setPosition(layer->convertToNodeSpace(from));
    layer->addChild(copy.get());
    mMapItemFly* fly = copy.get();
    // The time comes from world coordinates, the end point from the layer's, because MoveTo works
    // in the space of the copy's parent.
    auto move = engine::MoveTo::create(distance(from, to) / 900.0f, layer->convertToNodeSpace(to));
    // The callback holds a plain pointer: the sequence runs on the copy itself, and a counted one
    // would let the action keep its own node alive.
    auto done = engine::CallFunc::create([fly, toBoss] {
        if (toBoss)
            fly->onMoveToBoss();
        else
            fly->onMoveToTarget();
    });
    auto sequence = engine::Sequence::create(move, done);
    sequence->setTag(kFlyActionTag);
    copy->runAction(sequence.get());
}

void mMapItem::flyToScreenCentre() {
    // Read before the piece leaves the grid, so the flight starts where the piece was seen.
    const engine::Vec2 from = convertToWorldSpace(engine::Vec2(0, 0));
    leaveGrid(nullptr);
    engine::Node* layer = boardHost().getItemFlyLayer();
    auto copy = layer ? mMapItemFly::makeByItem(this) : nullptr;
    if (!copy) {
        isCollected = true;
        return;
    }
    // The point lies 10 units left of the middle: a width of 640 gives x = 310.
    const engine::Vec2 to(static_cast<float>(mData::m_WIDTH / 2 - 10),
                          static_cast<float>(mData::m_HEIGHT / 2));
    const float t = distance(from, to) / 900.0f;
    // Centred so that the scaling below grows and shrinks the copy around its middle.
    copy->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    copy->setPosition(layer->convertToNodeSpace(from));
    layer->addChild(copy.get());
    mMapItemFly* fly = copy.get();
    // After the flight of t seconds the steps take 0.1 + 2.0 + 0.1 + 0.2 = 2.4 s, and only then
    // does the piece arrive.
    auto sequence = engine::Sequence::create(
        engine::MoveTo::create(t, layer->convertToNodeSpace(to)),
        engine::ScaleTo::create(0.1f, 2.0f), engine::DelayTime::create(2.0f),
        engine::ScaleTo::create(0.1f, 2.2f), engine::ScaleTo::create(0.2f, 0.0f),
        engine::CallFunc::create([fly] { fly->onMoveToTarget(); }));
    sequence->setTag(kFlyActionTag);
    copy->runAction(sequence.get());
    if (auto glow = engine::Sprite::createWithSpriteFrameName("guang.png")) {
        const engine::Size s = copy->getContentSize();
        glow->setPosition(s.width / 2 + 5, s.height / 2);
        // Invisible at first; both sequences below wait the same t, so the glow appears as the
        // copy reaches the centre.
        glow->setOpacity(0);
        copy->addChild(glow.get(), -3);
        glow->runAction(engine::Sequence::create(engine::DelayTime::create(t),
                                                 engine::FadeTo::create(0.1f, 255)));
        // Separate from the fade so that both run together. One and a half turns in 3 s outlast
        // the copy's remaining 2.4 s, so the glow is still turning as the copy shrinks away.
        glow->runAction(engine::Sequence::create(engine::DelayTime::create(t),
                                                 engine::RotateBy::create(3.0f, 540)));
    }
}
