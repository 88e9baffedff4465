#pragma once
// A special of the level file's special layers: ice (20), which freezes the piece beneath
// it while the level loads, and sticks (21, cracked 22), walls on one edge of their cell.
// The node's rotation names the edge: 0 top, 90 right, 180 bottom, 270 left.
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"

class mMapSpecial : public engine::Node {
public:
    static engine::RefPtr<mMapSpecial> createByID(int id);
    bool init(int id);

    void setPos(engine::Vec2 p) { cell = p; }
    engine::Vec2 getPos() const { return cell; }
    void tick(float) {}
    void doDead() {}

    int specialId = 0;
    engine::Sprite* sprite = nullptr;  // child
    engine::Vec2 cell{-1, -1};
};
