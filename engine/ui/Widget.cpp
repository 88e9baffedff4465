// The widget base: touch rules and listener dispatch.
#include "engine/ui/Widget.h"

#include "engine/ui/ActionManagerEx.h"

namespace engine::ui {

// Turns the touches handed to a widget into a highlight and listener events. Each touch handler
// stores the touch position and updates the highlight before calling the listener, so the listener
// sees the current state. Changes of look end in onPressStateChanged and changes of size in
// onSizeChanged, where subclasses can react.
RefPtr<Widget> Widget::create() {
    return makeRef<Widget>();
}

bool Widget::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

Widget::~Widget() {
    // Only the root of a layout file has a file name set, so other widgets skip the manager.
    if (!m_layoutFile.empty()) ActionManagerEx::getInstance().forgetRoot(this);
}

void Widget::setContentSize(const Size& size) {
    Node::setContentSize(size);
    onSizeChanged();
}

Vec2 Widget::getWorldPosition() const {
    Node* parent = getParent();
    // A position is given in the parent's space, so the parent converts it.
    return parent ? parent->convertToWorldSpace(getPosition()) : getPosition();
}

void Widget::setEnabled(bool on) {
    m_enabled = on;
    onPressStateChanged();
}

void Widget::setBright(bool bright) {
    m_bright = bright;
    onPressStateChanged();
}

void Widget::setHighlighted(bool on) {
    // Moves within the widget set the same value again and again; this keeps them from triggering
    // onPressStateChanged each time.
    if (on == m_highlighted) return;
    m_highlighted = on;
    onPressStateChanged();
}

bool Widget::hitTest(Vec2 worldPoint) const {
    // In the widget's own space its rectangle starts at (0, 0) whatever the anchor, so a 100 x 40
    // widget tests 0 to 100 by 0 to 40, even when scaled or rotated.
    Vec2 p = convertToNodeSpace(worldPoint);
    return Rect(0, 0, m_contentSize.width, m_contentSize.height).containsPoint(p);
}

bool Widget::isTouchable() const {
    if (!m_touchEnabled) return false;
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
        // Plain nodes in the chain count only for visibility, as they have no enabled flag.
        if (auto* w = dynamic_cast<const Widget*>(n); w && !w->m_enabled) return false;
    }
    return true;
}

std::vector<Widget*> Widget::getWidgetChildren() const {
    std::vector<Widget*> out;
    for (const auto& child : getChildren())
        if (auto* w = dynamic_cast<Widget*>(child.get())) out.push_back(w);
    return out;
}

Widget* Widget::getWidgetParent() const {
    return dynamic_cast<Widget*>(getParent());
}

void Widget::dispatchTouchEvent(TouchEventType type) {
    if (!m_listener) return;
    RefPtr<Widget> keep(this);  // the listener may remove the widget
    // Called through a copy, because the listener may replace m_listener while it runs.
    TouchListener listener = m_listener;
    listener(this, type);
}

bool Widget::onTouchBegan(Touch* touch) {
    m_touchStart = touch->getLocation();
    setHighlighted(true);
    dispatchTouchEvent(TOUCH_EVENT_BEGAN);
    return true;
}

void Widget::onTouchMoved(Touch* touch) {
    m_touchMove = touch->getLocation();
    // The highlight goes off when the finger slides out and returns when it slides back; the
    // listener hears the move either way.
    setHighlighted(hitTest(m_touchMove));
    dispatchTouchEvent(TOUCH_EVENT_MOVED);
}

void Widget::onTouchEnded(Touch* touch) {
    m_touchEnd = touch->getLocation();
    setHighlighted(false);
    // A release outside the widget is reported as cancelled, so a listener can treat ENDED as a
    // completed tap.
    dispatchTouchEvent(hitTest(m_touchEnd) ? TOUCH_EVENT_ENDED : TOUCH_EVENT_CANCELED);
}

void Widget::onTouchCancelled(Touch* touch) {
    m_touchEnd = touch->getLocation();
    setHighlighted(false);
    dispatchTouchEvent(TOUCH_EVENT_CANCELED);
}

void Widget::drawCentred(Node& picture, const Color3B& color, Renderer& renderer,
                         const AffineTransform& world) {
    // The picture is not a child, so its place and opacity are set at each draw: in a 100 x 40
    // widget its centre goes to (50, 20).
    picture.setAnchorPoint(Vec2(0.5f, 0.5f));
    picture.setPosition(m_contentSize.width / 2, m_contentSize.height / 2);
    picture.setColor(color);
    picture.setOpacity(getDisplayedOpacity());
    picture.visit(renderer, world);
}

}  // namespace engine::ui
