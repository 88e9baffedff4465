#pragma once
// A special of the level file's special layers: ice (20), which freezes the piece beneath
// it while the level loads, and sticks (21, cracked 22), walls on one edge of their cell.
// The node's rotation names the edge: 0 top, 90 right, 180 bottom, 270 left.
#include "board/BoardTypes.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"

// Where a stick at (x, y) turned by `rotation` walls its cell off: the cell word that holds
// the wall bit (the cell itself for the bottom and right edges, the neighbour above or to
// the left for the other two), that bit, and the neighbour on the far side of the wall.
// wall is 0 for a rotation that names no edge.
struct StickWall {
    int x = 0, y = 0;
    CellBits wall = 0;
    int acrossX = 0, acrossY = 0;
};
StickWall stickWallOf(int rotation, int x, int y);

class mMapSpecial : public engine::Node {
public:
    // Without a body the special is logic alone (a logic-only board draws nothing).
    static engine::RefPtr<mMapSpecial> createByID(int id, bool withBody = true);
    bool init(int id, bool withBody);

    void setPos(engine::Vec2 p) { cell = p; }
    engine::Vec2 getPos() const { return cell; }
    void tick(float) {}
    void doDead() {}
    // The node's rotation in whole degrees, folded into [0, 360).
    int edgeRotation() const;

    int specialId = 0;
    engine::Sprite* sprite = nullptr;  // child
    engine::Vec2 cell{-1, -1};
};
