#pragma once
// The gun piece's shot: it leaves the gun's cell along the gun's line and raises the count
// of every piece it passes, once per cell, until a stick's wall or the map's outer ring
// stops it. It walks the cells one by one, so however long a frame is, it never jumps over
// a cell or through a wall. Unlike the other projectiles it is driven by its gun's tick.
#include <vector>

#include "engine/base/Types.h"
#include "engine/scene/Node.h"

class mMapBase;
class mMapItem;

class mBulletForGun : public engine::Node {
public:
    static constexpr const char* kPicture = "image/item/bullet.png";
    // Units per second, and the longest way a shot goes.
    static constexpr float kSpeed = 1000;
    static constexpr float kRange = 1000;

    // Without its picture the shot is logic alone (a logic-only board draws nothing).
    static engine::RefPtr<mBulletForGun> create(bool withPicture = true);
    bool init() override;
    void onExit() override;
    // Readies a stopped shot to fly again: its flight starts over (the gun sets its line
    // and its place anew).
    void reload();

    void setMap(mMapBase* map) { board = map; }
    void setGun(mMapItem* item) { gun = item; }
    // The direction of travel, from the gun's body rotation (0 up, 90 right, 180 down,
    // 270 left); turns the picture with it.
    void setRotationOfGun(int rotation);
    int getRotationOfGun() const { return m_rotation; }
    // Starts moving: shown, with a smoke trail.
    void fire();
    void addTailSmoke();
    // Moves the shot on by dt and counts every cell it enters; sets isDone when it stops.
    void tick(float dt);

    bool isFlying() const { return m_flying; }
    // The cell the shot stands in now.
    engine::Vec2 currentCell() const;

    engine::Node* bulletSprite = nullptr;  // child
    mMapBase* board = nullptr;             // not owned
    mMapItem* gun = nullptr;               // not owned; the gun removes the shot when it goes
    std::vector<engine::Vec2> visitedCells;
    bool isDone = false;

private:
    // Looks at one cell: false when the shot stops there.
    bool enterCell(int x, int y);
    bool visited(engine::Vec2 cell) const;
    // The step of one cell in grid rows and columns (y grows downwards).
    void gridStep(int& dx, int& dy) const;

    int m_rotation = 0;
    bool m_flying = false;
    engine::Vec2 m_start;     // board space: the centre of the gun's cell
    float m_travelled = 0;    // units from m_start along the line
    int m_cellsEntered = -1;  // cells beyond the gun's own that have been looked at
    engine::RefPtr<engine::Node> m_smoke;
};
