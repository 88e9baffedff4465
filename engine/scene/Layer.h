#pragma once
// A full-screen node that can take touches as a targeted delegate. When touch is enabled
// it registers with the director's dispatcher on enter (at its priority, swallowing
// as set) and unregisters on exit. The default touch handlers claim nothing.
#include "engine/scene/Node.h"
#include "engine/touch/TouchDispatcher.h"

namespace engine {

class Layer : public Node, public TargetedTouchDelegate {
public:
    static RefPtr<Layer> create();
    ~Layer() override;
    bool init() override;

    virtual void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return m_touchEnabled; }
    void setTouchPriority(std::int32_t p);
    std::int32_t getTouchPriority() const { return m_touchPriority; }
    void setSwallowsTouches(bool s) { m_swallows = s; }
    bool isSwallowsTouches() const { return m_swallows; }
    // Registers with the dispatcher; subclasses may register differently.
    virtual void registerWithTouchDispatcher();
    // Removes every delegate of this object (of any kind) from the dispatcher.
    void unregisterFromTouchDispatcher();

    void onEnter() override;
    void onExit() override;

    bool onTouchBegan(Touch*) override { return false; }

public:
    Layer() = default;

protected:
    bool m_touchEnabled = false;
    bool m_registered = false;
    std::int32_t m_touchPriority = 0;
    bool m_swallows = true;
};

// A layer filled with one colour; its size defaults to the design size.
class LayerColor : public Layer {
public:
    static RefPtr<LayerColor> create();
    static RefPtr<LayerColor> create(const Color4B& color);
    static RefPtr<LayerColor> create(const Color4B& color, float width, float height);
    bool init() override;
    virtual bool initWithColor(const Color4B& color);
    virtual bool initWithColor(const Color4B& color, float width, float height);
    void draw(Renderer& renderer, const AffineTransform& world) override;

public:
    LayerColor() = default;
};

// A layer with a vertical (or any-direction) two-colour gradient.
class LayerGradient : public LayerColor {
public:
    static RefPtr<LayerGradient> create(const Color4B& start, const Color4B& end,
                                        Vec2 direction = Vec2(0, -1));
    bool initWithColors(const Color4B& start, const Color4B& end, Vec2 direction);
    const Color4B& getStartColor() const { return m_start; }
    const Color4B& getEndColor() const { return m_end; }
    Vec2 getVector() const { return m_direction; }
    void draw(Renderer& renderer, const AffineTransform& world) override;

    LayerGradient() = default;

protected:
    Color4B m_start, m_end;
    Vec2 m_direction{0, -1};
};

}  // namespace engine
