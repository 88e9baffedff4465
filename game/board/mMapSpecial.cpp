/*
 * Builds specials with an optional sprite and turns a node's rotation, folded by edgeRotation(),
 * into the wall bit that stickWallOf() finds by arithmetic alone, with no check of map bounds.
 */
#include "board/mMapSpecial.h"

#include <cmath>
#include <string>

StickWall stickWallOf(int rotation, int x, int y) {
    StickWall w{x, y, 0, x, y};
    switch (rotation) {
        case 0:
            // A stick at (3, 5) turned 0 gives CELL_WALL_BELOW at (3, 4), the same bit as one at
            // (3, 4) turned 180.
            w.y = w.acrossY = y - 1;
            w.wall = CELL_WALL_BELOW;
            break;
        case 90:
            w.acrossX = x + 1;
            w.wall = CELL_WALL_RIGHT;
            break;
        case 180:
            w.acrossY = y + 1;
            w.wall = CELL_WALL_BELOW;
            break;
        case 270:
            w.x = w.acrossX = x - 1;
            w.wall = CELL_WALL_RIGHT;
            break;
        default:
            break;
    }
    return w;
}

engine::RefPtr<mMapSpecial> mMapSpecial::createByID(int id, bool withBody) {
    return engine::makeRef<mMapSpecial>(id, withBody);
}

bool mMapSpecial::init(int id, bool withBody) {
    specialId = id;
    setContentSize(engine::Size(68, 68));
    if (!withBody) return true;
    // Without an image sprite stays null and init still succeeds.
    if (auto s = engine::Sprite::create("image/item/item" + std::to_string(id) + ".png")) {
        s->setPosition(34, 34);
        addChild(s.get());
        sprite = s.get();
    }
    return true;
}

int mMapSpecial::edgeRotation() const {
    const int r = static_cast<int>(std::lround(getRotation())) % 360;
    // The remainder keeps its sign, so -90 becomes 270.
    return r < 0 ? r + 360 : r;
}
