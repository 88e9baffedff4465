#pragma once
// The tutorial driver of a level: a child of the board while the level's tutorial runs.
// The board tells it what happens to the pieces (a piece removed, frozen or counted up),
// which is what the tutorial's steps wait for; the driver keeps the latest of each.
#include <vector>

#include "engine/scene/Layer.h"

class mMapBase;

class mMapHelp : public engine::Layer {
public:
    static engine::RefPtr<mMapHelp> create();
    bool init() override;

    // Whether the board's level file has a tutorial ("help1" not empty).
    static bool isHaveHelp(mMapBase* board);

    void onDelItem(engine::Vec2 cell);
    void onFreezeItem(engine::Vec2 cell);
    void onItemAdd(engine::Vec2 cell);
    void onChangeItem(engine::Vec2 cell);

    int stepIndex = 0;
    bool isReady = true;
    engine::Node* helpNode = nullptr;

    // The events seen so far, in order, as (kind, cell): 0 removed, 1 frozen, 2 counted up,
    // 3 replaced.
    struct Event {
        int kind;
        engine::Vec2 cell;
    };
    const std::vector<Event>& getEvents() const { return m_events; }

private:
    std::vector<Event> m_events;
};
