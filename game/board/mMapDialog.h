#pragma once
// The story dialogue driver of a level: it exists while the level's conversation runs.
// The board keeps it and asks it for one line after another.
#include "engine/scene/Node.h"

class mMapBase;

class mMapDialog : public engine::Node {
public:
    static engine::RefPtr<mMapDialog> create();
    bool init() override;

    // Whether the board's level file has a conversation ("dialog1" not empty).
    static bool isHaveDialog(mMapBase* board);
    void setMap(mMapBase* board) { map = board; }

    mMapBase* map = nullptr;
    int step = 0;
    bool ready = true;
};
