#pragma once
// A spawner: new pieces enter the board below it. It has no picture; the level loader
// makes one for every collision tile 47.
#include <cstdint>
#include <vector>

#include "engine/scene/Node.h"

class mMapItem;

class itemMaker : public engine::Node {
public:
    static engine::RefPtr<itemMaker> create();

    void setPos(engine::Vec2 p) {
        cell = p;
        ++s_moves;
    }
    engine::Vec2 getPos() const { return cell; }
    // How often any spawner was placed: a board that read its spawners' cells knows them
    // while this count and its spawner box's children stand.
    static std::uint64_t moves() { return s_moves; }

    // Weighted draw: r = random(10000) / 10000, the first id whose running weight is at
    // least r; 0 when no running weight reaches r.
    static int getItemId(const std::vector<int>& ids, const std::vector<float>& weights);
    // A plain piece of a drawn id; null when the draw gives 0.
    static engine::RefPtr<mMapItem> makeItem(const std::vector<int>& ids,
                                             const std::vector<float>& weights);

private:
    engine::Vec2 cell;
    static inline std::uint64_t s_moves = 0;
};
