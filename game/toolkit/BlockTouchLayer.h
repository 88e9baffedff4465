#pragma once
// A full-screen dim layer that claims and swallows every touch at its priority while it is
// in the scene, hidden or not: whatever is asked after it (a higher priority number) sees
// nothing. Popups hide it to block invisibly, a few leave it shown as a backdrop.
#include <cstdint>

#include "engine/scene/Layer.h"

class BlockTouchLayer : public engine::LayerColor {
public:
    // Priority of a blocker built without one.
    static constexpr std::int32_t kDefaultPriority = -128;

    static engine::RefPtr<BlockTouchLayer> create();
    static engine::RefPtr<BlockTouchLayer> create(std::int32_t touchPriority);

    bool init() override;
    bool initWithPriority(std::int32_t touchPriority);

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch*) override {}
    void onTouchEnded(engine::Touch*) override {}
    void onTouchCancelled(engine::Touch*) override {}

    BlockTouchLayer() = default;
};
