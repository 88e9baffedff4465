#pragma once
// A spawner: new pieces enter the board below it. It has no picture; the level loader
// makes one for every collision tile 47.
#include <vector>

#include "engine/scene/Node.h"

class mMapItem;

class itemMaker : public engine::Node {
public:
    static engine::RefPtr<itemMaker> create();

    void setPos(engine::Vec2 p) { cell = p; }
    engine::Vec2 getPos() const { return cell; }

    // Weighted draw: r = random(10000) / 10000, the first id whose running weight is at
    // least r; 0 when no running weight reaches r.
    static int getItemId(const std::vector<int>& ids, const std::vector<float>& weights);
    // A plain piece of a drawn id; null when the draw gives 0.
    static engine::RefPtr<mMapItem> makeItem(const std::vector<int>& ids,
                                             const std::vector<float>& weights);

    engine::Vec2 cell;
};
