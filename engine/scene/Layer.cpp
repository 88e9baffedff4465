// Layers: touch registration and the colour layers' set-up (their drawing lives with the
// renderer).
#include "engine/scene/Layer.h"

#include "engine/scene/Director.h"

namespace engine {

namespace {

TouchDispatcher* dispatcher() {
    Director* director = Director::peekInstance();
    return director ? &director->getTouchDispatcher() : nullptr;
}

}  // namespace

// --- Layer ---------------------------------------------------------------------------------

RefPtr<Layer> Layer::create() {
    return makeRef<Layer>();
}

Layer::~Layer() {
    if (!m_registered) return;
    if (TouchDispatcher* d = dispatcher())
        d->removeDelegate(static_cast<TargetedTouchDelegate*>(this));
}

bool Layer::init() {
    if (!Node::init()) return false;
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance().getWinSize());
    return true;
}

void Layer::setTouchEnabled(bool on) {
    if (m_touchEnabled == on) return;
    m_touchEnabled = on;
    if (!m_running) return;
    if (on) {
        registerWithTouchDispatcher();
        m_registered = true;
    } else {
        unregisterFromTouchDispatcher();
    }
}

void Layer::setTouchPriority(std::int32_t p) {
    m_touchPriority = p;
    if (m_registered)
        Director::getInstance().getTouchDispatcher().setPriority(
            static_cast<TargetedTouchDelegate*>(this), p);
}

void Layer::registerWithTouchDispatcher() {
    Director::getInstance().getTouchDispatcher().addTargetedDelegate(this, m_touchPriority,
                                                                     m_swallows);
}

void Layer::unregisterFromTouchDispatcher() {
    if (!m_registered) return;
    m_registered = false;
    // By the whole object's address: a subclass may have registered another delegate kind.
    if (TouchDispatcher* d = dispatcher()) d->removeDelegate(dynamic_cast<const void*>(this));
}

void Layer::onEnter() {
    // Before the children enter: a layer's own touch layers (widget groups, blockers) are
    // registered after it and so, at equal priority, asked before it.
    if (m_touchEnabled && !m_registered) {
        registerWithTouchDispatcher();
        m_registered = true;
    }
    Node::onEnter();
}

void Layer::onExit() {
    unregisterFromTouchDispatcher();
    Node::onExit();
}

// --- LayerColor ----------------------------------------------------------------------------

RefPtr<LayerColor> LayerColor::create() {
    return makeRef<LayerColor>();
}

RefPtr<LayerColor> LayerColor::create(const Color4B& color) {
    RefPtr<LayerColor> layer(new LayerColor());
    if (!layer->initWithColor(color)) return nullptr;
    return layer;
}

RefPtr<LayerColor> LayerColor::create(const Color4B& color, float width, float height) {
    RefPtr<LayerColor> layer(new LayerColor());
    if (!layer->initWithColor(color, width, height)) return nullptr;
    return layer;
}

bool LayerColor::init() {
    return initWithColor(Color4B{0, 0, 0, 0});
}

bool LayerColor::initWithColor(const Color4B& color) {
    Size win = Director::getInstance().getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    setColor(Color3B{color.r, color.g, color.b});
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

// --- LayerGradient -------------------------------------------------------------------------

RefPtr<LayerGradient> LayerGradient::create(const Color4B& start, const Color4B& end,
                                            Vec2 direction) {
    RefPtr<LayerGradient> layer(new LayerGradient());
    if (!layer->initWithColors(start, end, direction)) return nullptr;
    return layer;
}

bool LayerGradient::initWithColors(const Color4B& start, const Color4B& end, Vec2 direction) {
    m_start = start;
    m_end = end;
    m_direction = direction;
    // The node colour is the start colour at full opacity; the ends keep their own alpha.
    return initWithColor(Color4B{start.r, start.g, start.b, 255});
}

}  // namespace engine
