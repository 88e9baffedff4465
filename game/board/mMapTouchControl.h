#pragma once
// The board's touch handler: a first tap selects a piece, a second tap on a side neighbour
// or a drag into it swaps the two, unless a wall or a lock forbids it. While the boss
// shows its big face, horizontal swipes are read instead and reported to the boss.
#include <vector>

#include "engine/base/Types.h"
#include "engine/render/MotionStreak.h"
#include "engine/scene/Layer.h"

class mMapBase;
class mMapItem;

class mMapTouchControl : public engine::Layer {
public:
    static engine::RefPtr<mMapTouchControl> create();
    bool init() override;
    void onExit() override;
    void registerWithTouchDispatcher() override;

    void setMap(mMapBase* board) { map = board; }
    void setTargetMap(mMapBase* board) { map = board; }
    mMapBase* getMap() const { return map; }

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    // The cell under a point of the screen (divisions truncated towards zero).
    engine::Vec2 cellAt(engine::Vec2 screen) const;
    // The touchable piece at a cell (colour, little piece, key), or null.
    mMapItem* touchableAt(engine::Vec2 cell) const;

    static constexpr int kTouchPriority = -129;
    static constexpr std::size_t kSwipeSamples = 10;
    static constexpr float kSwipeLength = 100;

    mMapBase* map = nullptr;  // the board owns this control
    // The big-face swipe of the current touch: its samples, the last counted direction
    // (-1 none, 0 right to left, 1 left to right) and its streak on the fly layer.
    bool swipeActive = false;
    std::vector<engine::Vec2> swipePoints;
    int lastSwipeDir = -1;
    engine::RefPtr<engine::MotionStreak> swipeStreak;

private:
    void swipeMoved(engine::Touch* touch);
    void dropSwipe();
};
