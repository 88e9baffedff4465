#pragma once
// The base of the layout widgets: a node that can take touches through a TouchGroup and
// report them to one listener with itself as the sender. A widget takes a touch when it is
// touch-enabled, enabled, visible and under visible, enabled parents, and the touch lands
// inside its content rectangle. Widgets draw their pictures themselves, so their only
// children are the widgets and nodes that others add.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/touch/Touch.h"
#include "engine/ui/WidgetTypes.h"

namespace engine::ui {

class Widget : public Node {
public:
    static RefPtr<Widget> create();
    bool init() override;
    ~Widget() override;

    // --- size and place -----------------------------------------------------------------
    void setSize(const Size& size) { setContentSize(size); }
    const Size& getSize() const { return getContentSize(); }
    void setContentSize(const Size& size) override;
    // Where the widget's position (its anchor point) lies in world space.
    Vec2 getWorldPosition() const;

    // --- touch --------------------------------------------------------------------------
    virtual void setTouchEnabled(bool on) { m_touchEnabled = on; }
    bool isTouchEnabled() const { return m_touchEnabled; }
    // A disabled widget (and everything in it) takes no touch and shows its disabled look.
    virtual void setEnabled(bool on);
    bool isEnabled() const { return m_enabled; }
    // Bright is the normal look; a widget that is not bright shows its disabled look.
    void setBright(bool bright);
    bool isBright() const { return m_bright; }
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool on);

    using TouchListener = std::function<void(Ref* sender, TouchEventType type)>;
    void addTouchEventListener(TouchListener listener) { m_listener = std::move(listener); }
    template <class T>
    void addTouchEventListener(T* target, void (T::*method)(Ref*, TouchEventType)) {
        m_listener = [target, method](Ref* sender, TouchEventType type) {
            (target->*method)(sender, type);
        };
    }

    // True when the world point lies inside the content rectangle.
    virtual bool hitTest(Vec2 worldPoint) const;
    // Touch-enabled, enabled and visible, with every widget above it enabled and visible.
    bool isTouchable() const;
    // A widget whose children outside its rectangle cannot be touched (scroll views).
    virtual bool clipsTouches() const { return false; }

    // Called by the touch group. Return false from began to let the touch pass.
    virtual bool onTouchBegan(Touch* touch);
    virtual void onTouchMoved(Touch* touch);
    virtual void onTouchEnded(Touch* touch);
    virtual void onTouchCancelled(Touch* touch);
    Vec2 getTouchStartPos() const { return m_touchStart; }
    Vec2 getTouchMovePos() const { return m_touchMove; }
    Vec2 getTouchEndPos() const { return m_touchEnd; }

    // --- tree ---------------------------------------------------------------------------
    // The widgets inside this one, in draw order (a scroll view gives its content's).
    virtual std::vector<Widget*> getWidgetChildren() const;
    Widget* getWidgetParent() const;
    virtual const char* getDescription() const { return "Widget"; }

    // Set by the layout reader on the root of a layout file: the timeline actions of the
    // file are bound to it while it lives.
    void setLayoutFile(const std::string& file) { m_layoutFile = file; }
    const std::string& getLayoutFile() const { return m_layoutFile; }

    Widget() = default;

protected:
    virtual void onSizeChanged() {}
    virtual void onPressStateChanged() {}
    void dispatchTouchEvent(TouchEventType type);
    // Draws a picture the widget owns (not a child) centred in the widget, in `color` and
    // the widget's displayed opacity.
    void drawCentred(Node& picture, const Color3B& color, Renderer& renderer,
                     const AffineTransform& world);

    bool m_touchEnabled = false;
    bool m_enabled = true;
    bool m_bright = true;
    bool m_highlighted = false;
    TouchListener m_listener;
    Vec2 m_touchStart, m_touchMove, m_touchEnd;
    std::string m_layoutFile;
};

}  // namespace engine::ui
