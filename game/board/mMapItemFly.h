#pragma once
// The flying copy of a piece that has left the grid: it flies on the level scene's fly
// layer to its target counter, to the boss or (the key) to the screen centre, and on
// arrival counts the piece and marks it collected.
#include "engine/scene/Node.h"

class mMapItem;

class mMapItemFly : public engine::Node {
public:
    static engine::RefPtr<mMapItemFly> makeByItem(mMapItem* item);

    // The arrival of a piece of a logic-only board that had no scene to fly over: it is
    // counted (or hits the boss) and is collected at once, as onMoveToTarget (or
    // onMoveToBoss) would leave it.
    static void arriveUnseen(mMapItem* item, bool toBoss);

    void onMoveToTarget();
    void onMoveToBoss();
    // Arrives at once, where the flight was going (a logic-only board does not wait).
    void land();

    mMapItem* getItem() const { return item.get(); }

    engine::RefPtr<mMapItem> item;
    // Made for a logic-only board: nothing is drawn. Taken when the flight starts, since
    // the board may be gone by the time it lands.
    bool logicOnly = false;

private:
    // Adds the piece's count to the counter it flew to, with the counter's pulse when
    // someone may see it.
    static void countAtTarget(mMapItem* item, bool pulse);
    // The boss the piece flew to shakes and takes the piece's count as a hit.
    static void hitBoss(mMapItem* item);
};
