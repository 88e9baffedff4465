// The target picker of the booster bar: it takes every touch while a target booster waits,
// so no touch reaches the board's own touch control (priority -129).
#include "board/mMapBase.h"
#include "board/mMapItem.h"
#include "board/mMapProps.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"

engine::RefPtr<itemSelTouchLayer> itemSelTouchLayer::create() {
    auto layer = engine::RefPtr<itemSelTouchLayer>(new itemSelTouchLayer());
    if (!layer->init()) return nullptr;
    return layer;
}

bool itemSelTouchLayer::init() {
    if (!engine::Layer::init()) return false;
    bar = nullptr;
    prop.reset();
    board = nullptr;
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

void itemSelTouchLayer::registerWithTouchDispatcher() {
    engine::Director::getInstance().getTouchDispatcher().addTargetedDelegate(this, kTouchPriority,
                                                                             true);
}

void itemSelTouchLayer::close() {
    engine::RefPtr<itemSelTouchLayer> keep(this);
    if (bar) {
        bar->removeAsk();
        if (bar->getPicker() == this) bar->clearPicker();
    }
    if (board) board->isStable = false;
    removeFromParent();
}

bool itemSelTouchLayer::onTouchBegan(engine::Touch* touch) {
    if (!board || !prop || !touch) return true;
    if (board->isMoving() || board->needCheckDelete) return true;
    const engine::Vec2 at = touch->getLocation();
    if (at.y < kCancelHeight) {
        // On the description panel: the player changed their mind, nothing is spent.
        close();
        return true;
    }
    const engine::Vec2 cell = board->getPosByPosition(board->convertToNodeSpace(at));
    mMapItem* item = nullptr;
    if (board->isInMap(static_cast<int>(cell.x), static_cast<int>(cell.y)))
        item = board->getItemByPos(cell);
    engine::RefPtr<mPropNode> booster = prop;
    if (!booster->canDoLogicOnItem(item)) return true;
    close();
    booster->consumeOne();
    return true;
}
