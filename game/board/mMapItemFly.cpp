/*
 * Carries a piece that has left the grid to its target and settles its arrival there. The copy
 * holds a reference to the piece, whose targetNode decides what is counted or hit. A flight ends
 * in onMoveToTarget() or onMoveToBoss(), land() forces that end early, and arriveUnseen() does the
 * same accounting without a copy. Each way marks the piece isCollected after the counting.
 */
#include "board/mMapItemFly.h"

#include <string>

#include "board/BoardHost.h"
#include "board/BoardParticles.h"
#include "board/mMapBase.h"
#include "board/mMapItem.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"

namespace {

constexpr int kCounterPulseTag = 11989;
constexpr int kBossShakeTag = -997;

// A missing piece, or one without a board, counts as drawn.
bool onLogicOnlyBoard(const mMapItem* item) {
    return item && item->getMap() && item->getMap()->isLogicOnly();
}

}  // namespace

engine::RefPtr<mMapItemFly> mMapItemFly::makeByItem(mMapItem* item) {
    engine::RefPtr<mMapItemFly> copy = engine::makeRef<mMapItemFly>();
    if (!copy) return nullptr;
    // With the anchor at the corner, the copy's position is its lower left corner and the sprite
    // at (34, 34) fills it.
    copy->setAnchorPoint(engine::Vec2(0, 0));
    copy->item = item;
    copy->logicOnly = onLogicOnlyBoard(item);
    if (copy->logicOnly) {
        // Nothing is drawn: the copy only carries the piece to where it goes.
        copy->setContentSize(engine::Size(mMapItem::kSize, mMapItem::kSize));
        return copy;
    }
    auto sprite =
        engine::Sprite::create("image/item/item" + std::to_string(item ? item->index : 0) + ".png");
    if (!sprite) sprite = engine::Sprite::create();
    sprite->setPosition(34, 34);
    copy->addChild(sprite.get());
    copy->setContentSize(sprite->getContentSize());
    return copy;
}

void mMapItemFly::countAtTarget(mMapItem* item, bool pulse) {
    auto* counter = dynamic_cast<BoardTargetCounter*>(item->targetNode.get());
    if (!counter) return;
    if (pulse) {
        // Arrivals close together restart the pulse from 1.2 instead of running several scalings
        // at once.
        counter->stopActionByTag(kCounterPulseTag);
        counter->setScale(1.2f);
        auto grow = engine::ScaleTo::create(0.1f, 1.0f);
        grow->setTag(kCounterPulseTag);
        counter->runAction(grow.get());
    }
    counter->addNum(item->addNum);
}

void mMapItemFly::arriveUnseen(mMapItem* item, bool toBoss) {
    // Holds the piece through the counting, so that isCollected can still be written afterwards.
    engine::RefPtr<mMapItem> keep(item);
    if (toBoss)
        hitBoss(item);
    else if (item->index != TileGID_ITEM_Key)
        countAtTarget(item, false);
    item->isCollected = true;
}

void mMapItemFly::onMoveToTarget() {
    // removeFromParent() may drop the last other reference to this copy while the method is still
    // running.
    engine::RefPtr<mMapItemFly> keep(this);
    if (item && item->index != TileGID_ITEM_Key) {
        // A logic-only board draws nothing, so its counters do not pulse.
        countAtTarget(item.get(), !logicOnly);
        const bool tinted = item->index >= 1 && item->index <= 12;
        if (auto burst =
                logicOnly ? nullptr : BoardParticles::burst(tinted, item->getEffectColor())) {
            if (engine::Node* layer = getParent()) {
                // The burst belongs to the layer, since the copy is about to go; the copy's centre
                // is therefore converted through world space into the layer's coordinates.
                const engine::Size s = getContentSize();
                burst->setPosition(layer->convertToNodeSpace(
                    convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2))));
                layer->addChild(burst.get(), 999);
            }
        }
    }
    // The key skips the counting above but is collected all the same.
    if (item) item->isCollected = true;
    removeFromParent();
}

void mMapItemFly::hitBoss(mMapItem* item) {
    auto* boss = dynamic_cast<BoardBoss*>(item->targetNode.get());
    if (!boss) return;
    boss->stopActionByTag(kBossShakeTag);
    // Measured from the start position, not the current one, so hits that interrupt a shake do not
    // make the boss drift: with a start y of 300 it jumps to 320 and settles back at 300.
    const engine::Vec2 raised = boss->getStartPos() + engine::Vec2(0, 20);
    boss->setPosition(raised);
    auto settle = engine::MoveBy::create(0.1f, engine::Vec2(0, -20));
    settle->setTag(kBossShakeTag);
    boss->runAction(settle.get());
    engine::log("Move X=%f,Y=%f", raised.x, raised.y);
    boss->hit(item->addNum);
}

void mMapItemFly::onMoveToBoss() {
    engine::RefPtr<mMapItemFly> keep(this);
    if (item) {
        hitBoss(item.get());
        item->isCollected = true;
    }
    removeFromParent();
}

void mMapItemFly::land() {
    engine::RefPtr<mMapItemFly> keep(this);
    // Stops the flight first, so that its own ending cannot count the piece a second time.
    stopAllActions();
    // A piece that flies to the boss has the boss as its target; every other flight ends
    // at a counter or (the key) at the screen centre.
    if (item && dynamic_cast<BoardBoss*>(item->targetNode.get()))
        onMoveToBoss();
    else
        onMoveToTarget();
}
