#pragma once
// The flying copy of a piece that has left the grid: it flies on the level scene's fly
// layer to its target counter, to the boss or (the key) to the screen centre, and on
// arrival counts the piece and marks it collected.
#include "engine/scene/Node.h"

class mMapItem;

class mMapItemFly : public engine::Node {
public:
    static engine::RefPtr<mMapItemFly> makeByItem(mMapItem* item);

    void onMoveToTarget();
    void onMoveToBoss();
    // Arrives at once, where the flight was going (a logic-only board does not wait).
    void land();

    mMapItem* getItem() const { return item.get(); }

    engine::RefPtr<mMapItem> item;
    // Made for a logic-only board: nothing is drawn. Taken when the flight starts, since
    // the board may be gone by the time it lands.
    bool logicOnly = false;
};
