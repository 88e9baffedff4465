#pragma once
// The board's touch handler. It is built with the board and linked to it; the selection
// and swap gestures are its job (the board's touch rules).
#include "engine/scene/Layer.h"

class mMapBase;

class mMapTouchControl : public engine::Layer {
public:
    static engine::RefPtr<mMapTouchControl> create();
    void setMap(mMapBase* board) { map = board; }
    mMapBase* getMap() const { return map; }

    mMapBase* map = nullptr;
};
