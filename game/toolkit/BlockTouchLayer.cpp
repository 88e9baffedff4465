#include "toolkit/BlockTouchLayer.h"

engine::RefPtr<BlockTouchLayer> BlockTouchLayer::create() {
    return create(kDefaultPriority);
}

engine::RefPtr<BlockTouchLayer> BlockTouchLayer::create(std::int32_t touchPriority) {
    engine::RefPtr<BlockTouchLayer> layer(new BlockTouchLayer());
    if (!layer->initWithPriority(touchPriority)) return nullptr;
    return layer;
}

bool BlockTouchLayer::init() {
    return initWithPriority(kDefaultPriority);
}

bool BlockTouchLayer::initWithPriority(std::int32_t touchPriority) {
    if (!LayerColor::initWithColor(engine::Color4B{0, 0, 0, 200})) return false;
    setTouchPriority(touchPriority);
    setSwallowsTouches(true);
    // Registers when it enters the scene; a caller that switches touches off before that
    // keeps a plain dim layer.
    setTouchEnabled(true);
    return true;
}

bool BlockTouchLayer::onTouchBegan(engine::Touch* /*touch*/) {
    return true;
}
