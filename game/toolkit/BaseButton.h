#pragma once
// A code-built button: a 9-slice background per state (normal, highlighted, disabled) at a
// preferred size, with handlers per control event. The factory `button` turns the usual
// five calls into one and switches off the zoom on press. Screens built from layout files
// use the layout's own buttons instead.
//
// It registers for touches when it enters the scene (at the priority the caller gives) and
// swallows what it takes. It takes no touch while it or any parent is hidden or while it is
// disabled, and claims only touches that begin inside it.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/render/Scale9Sprite.h"
#include "engine/scene/Node.h"
#include "engine/touch/TouchDispatcher.h"

class BaseButton : public engine::Node, public engine::TargetedTouchDelegate {
public:
    // Control events (bit flags).
    static constexpr int kControlEventTouchDown = 1 << 0;
    static constexpr int kControlEventTouchUpInside = 1 << 5;
    static constexpr int kControlEventTouchUpOutside = 1 << 6;
    static constexpr int kControlEventTouchCancel = 1 << 7;

    enum State { STATE_NORMAL = 0, STATE_HIGHLIGHTED = 1, STATE_DISABLED = 2 };

    static constexpr float kZoomScale = 1.1f;
    static constexpr std::int32_t kDefaultTouchPriority = 0;

    // A handler gets the sender and the event.
    using Handler = std::function<void(engine::Ref* sender, int event)>;

    static engine::RefPtr<BaseButton> create(engine::Scale9Sprite* normal);
    static engine::RefPtr<BaseButton> button(engine::Scale9Sprite* normal,
                                             engine::Scale9Sprite* highlighted,
                                             const engine::Size& size, Handler down, Handler up);
    static engine::RefPtr<BaseButton> button(engine::Scale9Sprite* normal,
                                             engine::Scale9Sprite* highlighted,
                                             engine::Scale9Sprite* disabled,
                                             const engine::Size& size, Handler down, Handler up);
    // The same with member operations of a target.
    template <class T>
    static engine::RefPtr<BaseButton> button(engine::Scale9Sprite* normal,
                                             engine::Scale9Sprite* highlighted,
                                             const engine::Size& size, T* target,
                                             void (T::*down)(engine::Ref*, int),
                                             void (T::*up)(engine::Ref*, int)) {
        return button(normal, highlighted, size, bind(target, down), bind(target, up));
    }
    template <class T>
    static engine::RefPtr<BaseButton> button(engine::Scale9Sprite* normal,
                                             engine::Scale9Sprite* highlighted,
                                             engine::Scale9Sprite* disabled,
                                             const engine::Size& size, T* target,
                                             void (T::*down)(engine::Ref*, int),
                                             void (T::*up)(engine::Ref*, int)) {
        return button(normal, highlighted, disabled, size, bind(target, down), bind(target, up));
    }

    bool initWithBackground(engine::Scale9Sprite* normal);
    ~BaseButton() override;

    void setBackgroundSpriteForState(engine::Scale9Sprite* sprite, State state);
    engine::Scale9Sprite* getBackgroundSpriteForState(State state) const;
    void setPreferredSize(const engine::Size& size);
    const engine::Size& getPreferredSize() const { return m_preferredSize; }
    void setZoomOnTouchDown(bool on) { m_zoomOnTouchDown = on; }
    bool getZoomOnTouchDown() const { return m_zoomOnTouchDown; }
    void addTargetWithActionForControlEvents(Handler handler, int events);

    void setEnabled(bool on);
    bool isEnabled() const { return m_enabled; }
    bool isHighlighted() const { return m_highlighted; }
    State getState() const;
    void setTouchPriority(std::int32_t priority);
    std::int32_t getTouchPriority() const { return m_touchPriority; }

    // Nothing calls these; kept for subclasses that want a hook.
    void up() {}
    void down() {}

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;

    BaseButton() = default;

private:
    template <class T>
    static Handler bind(T* target, void (T::*method)(engine::Ref*, int)) {
        if (!target || !method) return {};
        return
            [target, method](engine::Ref* sender, int event) { (target->*method)(sender, event); };
    }
    bool isTouchInside(engine::Touch* touch) const;
    bool isShownInHierarchy() const;
    void sendActionsForControlEvents(int events);
    void setHighlighted(bool on);
    void refreshLook();

    engine::RefPtr<engine::Scale9Sprite> m_backgrounds[3];
    struct Target {
        Handler handler;
        int events;
    };
    std::vector<Target> m_targets;
    engine::Size m_preferredSize;
    bool m_zoomOnTouchDown = true;
    bool m_enabled = true;
    bool m_highlighted = false;
    engine::Vec2 m_unzoomedScale{1, 1};
    bool m_registered = false;
    std::int32_t m_touchPriority = kDefaultTouchPriority;
};
