#pragma once
// The base of every popup menu: a transparent full-screen layer that claims and swallows
// every touch its own widgets leave (priority -129), so nothing beneath a popup can be
// touched. `make` builds the content and usually sets m_rootWidget; `in` scales that
// panel up elastically, `out` scales it down and then `onActionOver` removes the menu.
//
// Opening order: build, make(), in(), add to a running parent (the opening animation is
// held until the menu enters the scene). Closing: out() from a button handler.
#include <cstdint>

#include "engine/scene/Layer.h"

class mMenu : public engine::LayerColor {
public:
    static constexpr std::int32_t kTouchPriority = -129;
    // While the panel closes a hidden blocker at this priority takes every touch.
    static constexpr std::int32_t kClosingBlockerPriority = -1000;
    static constexpr float kInStartScale = 0.2f;
    static constexpr float kInDuration = 1.0f;
    static constexpr float kInElasticPeriod = 0.4f;
    static constexpr float kOutScale = 0.2f;
    static constexpr float kOutDuration = 0.2f;

    bool init() override;

    virtual void in();
    virtual void out();
    virtual void tick(float dt);
    virtual void onActionOver();
    virtual void make() = 0;

    // True once out() has started the closing animation.
    bool isClosing() const { return m_closing; }

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch*) override {}
    void onTouchEnded(engine::Touch*) override {}
    void onTouchCancelled(engine::Touch*) override {}

    engine::Node* m_dropRoot = nullptr;
    engine::Node* m_rootWidget = nullptr;
    engine::Node* m_bottomWidget = nullptr;

protected:
    mMenu() = default;

private:
    bool m_closing = false;
};
