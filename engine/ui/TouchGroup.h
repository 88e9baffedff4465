#pragma once
// The layer that holds layout widgets and hands them touches. It registers as a targeted
// delegate at its touch priority (swallowing what it claims) and claims a touch only when
// it lands on a widget that takes touches: the top-most one in draw order, deepest first.
// Touches on no such widget pass on to handlers further down. A touch that began on a
// widget inside a scroll view becomes the scroll view's drag once it has moved a little
// along the scroll direction; the widget then hears it cancelled.
#include <map>
#include <string>

#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class TouchGroup : public Layer {
public:
    static RefPtr<TouchGroup> create();
    bool init() override;

    void addWidget(Widget* widget);
    void removeWidget(Widget* widget);
    void clear();
    // Searched anywhere in the widgets held; null and a log line when missing.
    Widget* getWidgetByTag(int tag) const;
    Widget* getWidgetByName(const std::string& name) const;
    // The widget that holds all the others.
    Widget* getRootWidget() const { return m_root.get(); }

    // The widget that would take a touch at this world point, or null.
    Widget* findTouchTarget(Vec2 worldPoint) const;

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;

    TouchGroup() = default;

private:
    struct Tracked {
        RefPtr<Widget> target;
        bool dragging = false;  // handed over to a scroll view
    };
    Widget* findIn(Widget* w, Vec2 worldPoint) const;
    std::map<int, Tracked> m_touches;
    RefPtr<Widget> m_root;
};

}  // namespace engine::ui
