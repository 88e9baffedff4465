/*
 * Turns touches into calls on the board: a new selection, a swap or, while the boss shows its big
 * face, a swipe hit. A touch point becomes a cell and then a touchable piece, and the selection
 * itself is kept by the board, so a tap and a later drag start from the same state. For a swipe,
 * onTouchBegan arms it, onTouchMoved feeds it samples, and the end of the touch or leaving the
 * scene drops it. With no map set, the touch handlers change nothing.
 */
#include "board/mMapTouchControl.h"

#include <string>

#include "board/mMapBase.h"
#include "board/mMapItem.h"
#include "core/mMusic.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"

namespace {

// Built once: every tap plays it, and a file name this long would be built on the heap.
const std::string& moveSound() {
    static const std::string name = "sfx_spirit_move.mp3";
    return name;
}

// A missing map, a map without its game UI and a UI without a boss all give null, so callers need
// one test only.
BoardBoss* bossOf(const mMapBase* map) {
    return map && map->gameUI ? map->gameUI->getBoss() : nullptr;
}

}  // namespace

engine::RefPtr<mMapTouchControl> mMapTouchControl::create() {
    return engine::makeRef<mMapTouchControl>();
}

bool mMapTouchControl::init() {
    if (!engine::Layer::init()) return false;
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    engine::log("mMapTouchControl: touch on");
    return true;
}

void mMapTouchControl::onExit() {
    // The streak is a child of the fly layer, not of this control, so it has to be taken down
    // here.
    dropSwipe();
    engine::Layer::onExit();
}

void mMapTouchControl::registerWithTouchDispatcher() {
    engine::log("mMapTouchControl: registered at %d", kTouchPriority);
    engine::Director::getInstance().getTouchDispatcher().addTargetedDelegate(this, kTouchPriority,
                                                                             true);
}

engine::Vec2 mMapTouchControl::cellAt(engine::Vec2 screen) const {
    // The board's own floor-division lookup: a touch left of or below the board finds no cell.
    if (!map) return {-1, -1};
    return map->getPosByPosition(map->convertToNodeSpace(screen));
}

mMapItem* mMapTouchControl::touchableAt(engine::Vec2 cell) const {
    // A cell off the board ends here, before the item lookup is asked about it.
    if (!map || !map->isInMap(static_cast<int>(cell.x), static_cast<int>(cell.y))) return nullptr;
    mMapItem* item = map->getItemByPos(cell);
    return item && isTouchableId(item->index) ? item : nullptr;
}

// Each path returns true, even when the board is busy, so the result does not tell whether the tap
// did anything.
bool mMapTouchControl::onTouchBegan(engine::Touch* touch) {
    if (!map || map->isWin() || !map->isStable || map->isMoving()) return true;
    if (BoardBoss* boss = bossOf(map)) {
        if (boss->hasBulletsInFlight()) {
            engine::log("bullets->count()>0");
            return true;
        }
        if (boss->isBigFace()) {
            // Only the first touch arms the swipe; another one while it runs must not clear its
            // samples or its last direction.
            if (!swipeActive) {
                swipeActive = true;
                lastSwipeDir = -1;
                swipePoints.clear();
                swipePoints.reserve(2);
            }
            return true;
        }
    }
    const engine::Vec2 t = cellAt(touch->getLocation());
    const int tx = static_cast<int>(t.x), ty = static_cast<int>(t.y);
    if (map->isInMap(tx, ty)) {
        const CellBits word = map->getCell(tx, ty);
        engine::log("%.0f,%.0f blockDown%d haveItem%d canStand%d", t.x, t.y,
                    (word & CELL_WALL_BELOW) ? 1 : 0,
                    (word & (CELL_OCCUPIED | CELL_LOCKED)) ? 1 : 0, (word & CELL_PLAYABLE) ? 1 : 0);
    }
    // The counted references here and on the selected piece keep both alive through makePlayerSwap
    // and setSelItem, which are handed plain pointers.
    engine::RefPtr<mMapItem> piece(touchableAt(t));
    if (!piece || !piece->canSelect) {
        if (map->getSelItem()) map->setSelItem(nullptr);
        return true;
    }
    const CellBits fixed = map->getCell(tx, ty) & CELL_FIXED_MASK;
    engine::RefPtr<mMapItem> selected(map->getSelItem());
    engine::Vec2 s(-1, -1);
    bool swapped = false;
    if (selected) {
        s = selected->getPos();
        if (map->canSwap(s, t)) {
            mMusic::playEffect(moveSound());
            map->makePlayerSwap(piece.get(), selected.get());
            swapped = true;
        }
        // The old selection goes whether or not the swap was allowed. Without a swap, the tapped
        // piece takes its place below, unless it is the same piece (the tap then just deselects)
        // or its cell is locked.
        map->setSelItem(nullptr);
    }
    if (swapped || s == t || (fixed & CELL_LOCKED)) return true;
    mMusic::playEffect(moveSound());
    map->setSelItem(piece.get());
    return true;
}

void mMapTouchControl::onTouchMoved(engine::Touch* touch) {
    if (!map || map->isWin() || map->isMoving()) return;
    if (BoardBoss* boss = bossOf(map); boss && boss->isBigFace()) {
        swipeMoved(touch);
        return;
    }
    engine::RefPtr<mMapItem> selected(map->getSelItem());
    if (!selected) return;
    const engine::Vec2 t = cellAt(touch->getLocation());
    engine::RefPtr<mMapItem> piece(touchableAt(t));
    if (!piece || !piece->canSelect) {
        map->setSelItem(nullptr);
        return;
    }
    const engine::Vec2 s = selected->getPos();
    const float dx = t.x - s.x, dy = t.y - s.y;
    // Squared distance: from (2,3), the cell (3,3) gives 1 and goes on, while (3,4) gives 2 and
    // (4,3) gives 4, and both keep the selection.
    if (dx * dx + dy * dy != 1) return;  // still over the selected piece, or diagonal
    if (map->canSwap(s, t)) map->makePlayerSwap(piece.get(), selected.get());
    // Cleared even when the swap is refused, so one selection gives at most one swap and further
    // moves return early.
    map->setSelItem(nullptr);
}

void mMapTouchControl::swipeMoved(engine::Touch* touch) {
    BoardBoss* boss = bossOf(map);
    if (!boss || !boss->isSwipeOpen() || !swipeActive) return;
    const engine::Vec2 at = touch->getLocation();
    // Made on the first sample of a swipe. Without a fly layer the swipe still counts, only with
    // no streak drawn.
    if (!swipeStreak) {
        if (engine::Node* layer = boardHost().getItemFlyLayer()) {
            swipeStreak = engine::MotionStreak::create(1, 1, 55, engine::Color3B(255, 255, 255),
                                                       "image/item/bullettail.png");
            if (swipeStreak) layer->addChild(swipeStreak.get());
        }
    }
    if (swipeStreak) {
        swipeStreak->setPosition(at);
        swipeStreak->update(0.05f);
    }
    swipePoints.push_back(at);
    // The oldest sample drops out, which makes speed matter: at 8 units per move event, ten
    // samples span just 72 units and never reach a hit.
    if (swipePoints.size() > kSwipeSamples) swipePoints.erase(swipePoints.begin());
    if (swipePoints.size() < 2) return;
    float maxX = 0, minX = 9999;
    std::size_t maxAt = 0, minAt = 0;
    for (std::size_t i = 0; i < swipePoints.size(); ++i) {
        if (swipePoints[i].x > maxX) {
            maxX = swipePoints[i].x;
            maxAt = i;
        }
        if (swipePoints[i].x < minX) {
            minX = swipePoints[i].x;
            minAt = i;
        }
    }
    if (maxX - minX <= kSwipeLength || maxAt == minAt) return;
    // The order of the extremes gives the direction: x of 300, 340, 420 spans 120 with the largest
    // last, so dir is 1.
    const int dir = maxAt > minAt ? 1 : 0;
    // A second stroke the same way is not counted; the finger has to turn back first.
    if (dir == lastSwipeDir) return;
    boss->bigFaceHit(dir == 1);
    swipePoints.clear();
    lastSwipeDir = dir;
}

void mMapTouchControl::onTouchEnded(engine::Touch*) {
    if (bossOf(map)) dropSwipe();
}

// lastSwipeDir is left as it is, because onTouchBegan resets it when it arms the next swipe.
void mMapTouchControl::dropSwipe() {
    swipeActive = false;
    swipePoints.clear();
    if (swipeStreak) {
        swipeStreak->removeFromParent();
        swipeStreak.reset();
    }
}
