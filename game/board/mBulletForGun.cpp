/*
 * Sends a gun's shot along a straight line of cells and adds one to the count of the pieces it
 * meets. fire notes the starting point; after that each tick sets a new distance goal and crosses
 * the cell boundaries up to it one by one, asking enterCell at each whether the shot may go on.
 * The distance, the number of cells entered and the visited list carry the flight from tick to
 * tick, and reload resets them. The board, gun, rotation and position have to be in place before
 * fire.
 */
#include "board/mBulletForGun.h"

#include <algorithm>
#include <cmath>

#include "board/mMapBase.h"
#include "board/mMapItem.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "toolkit/BaseParticle.h"

engine::RefPtr<mBulletForGun> mBulletForGun::create(bool withPicture) {
    auto shot = engine::makeRef<mBulletForGun>();
    if (shot && withPicture) {
        engine::RefPtr<engine::Node> sprite = engine::Sprite::create(kPicture);
        // An empty node stands in when the picture fails to load, so a shot made with a picture
        // has a node to turn.
        if (!sprite) sprite = engine::Node::create();
        shot->addChild(sprite.get());
        shot->bulletSprite = sprite.get();
    }
    return shot;
}

bool mBulletForGun::init() {
    visitedCells.clear();
    visitedCells.reserve(2);
    isDone = false;
    return true;
}

void mBulletForGun::reload() {
    visitedCells.clear();
    isDone = false;
    m_flying = false;
    m_start = engine::Vec2();
    m_travelled = 0;
    // Back at -1, the next tick looks at the gun's own cell again before anything else.
    m_cellsEntered = -1;
}

void mBulletForGun::onExit() {
    visitedCells.clear();
    engine::Node::onExit();
}

void mBulletForGun::setRotationOfGun(int rotation) {
    // Brings any angle into 0 to 359, negative ones too: -90 gives 270 and 450 gives 90.
    m_rotation = ((rotation % 360) + 360) % 360;
    if (bulletSprite) bulletSprite->setRotation(static_cast<float>(m_rotation));
}

void mBulletForGun::gridStep(int& dx, int& dy) const {
    dx = dy = 0;
    switch (m_rotation) {
        case 90:
            dx = 1;
            break;
        case 180:
            dy = 1;
            break;
        case 270:
            dx = -1;
            break;
        default:
            dy = -1;  // up the board: towards row 0
            break;
    }
}

void mBulletForGun::fire() {
    m_start = getPosition();
    m_travelled = 0;
    m_flying = true;
    setVisible(true);
    addTailSmoke();
}

void mBulletForGun::addTailSmoke() {
    // A trail from an earlier fire is kept, so firing again does not stack a second one.
    if (m_smoke || (board && board->isLogicOnly())) return;
    auto trail = BaseParticle::tail_rocket();
    if (!trail) return;
    trail->setAutoRemoveOnFinish(true);
    addChild(trail.get());
    m_smoke = trail;
}

engine::Vec2 mBulletForGun::currentCell() const {
    if (!gun) return engine::Vec2(-1, -1);
    int dx = 0, dy = 0;
    gridStep(dx, dy);
    // Before the first tick the counter is -1, which would put the shot one cell behind the gun.
    const int k = std::max(m_cellsEntered, 0);
    const engine::Vec2 g = gun->getPos();
    return engine::Vec2(g.x + static_cast<float>(k * dx), g.y + static_cast<float>(k * dy));
}

bool mBulletForGun::visited(engine::Vec2 cell) const {
    return std::find(visitedCells.begin(), visitedCells.end(), cell) != visitedCells.end();
}

bool mBulletForGun::enterCell(int x, int y) {
    if (!board) return false;
    // The outer ring of the map is never part of the play: the shot ends on it.
    if (x <= 0 || y <= 0 || x >= board->columns() - 1 || y >= board->rows() - 1) return false;
    const engine::Vec2 own = gun ? gun->getPos() : engine::Vec2(-1, -1);
    const engine::Vec2 cell(static_cast<float>(x), static_cast<float>(y));
    // A logic-only board fires thousands of shots a second: it leaves out the trace.
    if (!board->isLogicOnly())
        engine::log("gun %f %f   tar %f %f   pos %f %f", static_cast<double>(own.x),
                    static_cast<double>(own.y), static_cast<double>(cell.x),
                    static_cast<double>(cell.y), static_cast<double>(getPositionX()),
                    static_cast<double>(getPositionY()));
    // The wall on the edge the shot has just crossed into this cell.
    bool wall = false;
    // Walls are stored on a cell's right or lower edge. Going right or down therefore asks the
    // cell being left, and going left or up asks the cell being entered: a shot from (3,2) to
    // (4,2) reads the right wall of (3,2).
    switch (m_rotation) {
        case 90:
            wall = (board->getCell(x - 1, y) & CELL_WALL_RIGHT) != 0;
            break;
        case 180:
            wall = (board->getCell(x, y - 1) & CELL_WALL_BELOW) != 0;
            break;
        case 270:
            wall = (board->getCell(x, y) & CELL_WALL_RIGHT) != 0;
            break;
        default:
            wall = (board->getCell(x, y) & CELL_WALL_BELOW) != 0;
            break;
    }
    // The gun's own cell is exempt, because the shot starts inside it and has crossed no edge.
    if (wall && cell != own) {
        engine::log("子弹撞棍了");
        return false;
    }
    if (!visited(cell)) {
        if (mMapItem* piece = board->getItemByPos(cell)) piece->setAddNum(piece->getAddNum() + 1);
        visitedCells.push_back(cell);
    }
    return true;
}

void mBulletForGun::tick(float dt) {
    if (isDone || !board || !gun) return;
    if (m_cellsEntered < 0) {
        // The gun's own cell first (the gun refuses the count).
        const engine::Vec2 own = gun->getPos();
        m_cellsEntered = 0;
        if (!enterCell(static_cast<int>(own.x), static_cast<int>(own.y))) {
            isDone = true;
            return;
        }
    }
    // Tested after the gun's own cell, which is thus looked at even when the shot has not been
    // fired.
    if (!m_flying || dt <= 0) return;
    int dx = 0, dy = 0;
    gridStep(dx, dy);
    const float tile = dx != 0 ? board->tileSize.width : board->tileSize.height;
    // With no tile size every boundary would lie at 0, and the shot would run on to a wall or the
    // outer ring in a single frame.
    if (tile <= 0) {
        isDone = true;
        return;
    }
    const float goal = std::min(m_travelled + kSpeed * dt, kRange);
    const engine::Vec2 own = gun->getPos();
    // Every cell boundary between here and the goal is crossed in turn.
    while (!isDone) {
        const int k = m_cellsEntered + 1;
        // The shot starts at a cell's centre, so the first boundary is half a tile away. With
        // tiles of 70 they lie at 35, 105 and 175; a first tick of 0.1 s has a goal of 100 and
        // crosses only the one at 35.
        const float edge = (static_cast<float>(k) - 0.5f) * tile;
        if (edge > goal) break;
        // Set before the cell is looked at, so a shot that is stopped rests on the boundary and
        // not at the goal.
        m_travelled = edge;
        m_cellsEntered = k;
        if (!enterCell(static_cast<int>(own.x) + k * dx, static_cast<int>(own.y) + k * dy))
            isDone = true;
    }
    if (!isDone) m_travelled = goal;
    if (m_travelled >= kRange) isDone = true;
    // On the board, up is towards row 0.
    setPosition(m_start + engine::Vec2(static_cast<float>(dx) * m_travelled,
                                       static_cast<float>(-dy) * m_travelled));
}
