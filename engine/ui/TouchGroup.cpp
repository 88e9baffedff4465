// Touch groups: finding the widget under a finger and following its touch.
#include "engine/ui/TouchGroup.h"

#include <cmath>

#include "engine/ui/ScrollView.h"
#include "engine/ui/UIHelper.h"

namespace engine::ui {

// Keeps a tree of widgets under one root and leads each touch to one of them. onTouchBegan
// searches the tree and records the widget under the touch's ID; later events go to that recorded
// widget wherever the finger is, until the touch ends or is cancelled. A move can hand the touch
// over to a scroll view above the widget. The handlers hold references to the group and the widget
// while calling out, because a listener may remove either.
RefPtr<TouchGroup> TouchGroup::create() {
    return makeRef<TouchGroup>();
}

bool TouchGroup::init() {
    if (!Layer::init()) return false;
    m_root = Widget::create();
    if (!m_root) return false;
    // Widget::init centres the anchor; with it in the corner, the root covers the layer from the
    // layer's own origin.
    m_root->setAnchorPoint(Vec2(0, 0));
    m_root->setContentSize(getContentSize());
    addChild(m_root);
    setTouchEnabled(true);
    return true;
}

void TouchGroup::addWidget(Widget* widget) {
    m_root->addChild(widget);
}

void TouchGroup::removeWidget(Widget* widget) {
    m_root->removeChild(widget);
}

void TouchGroup::clear() {
    m_root->removeAllChildren();
}

Widget* TouchGroup::getWidgetByTag(int tag) const {
    return UIHelper::seekWidgetByTag(m_root, tag);
}

Widget* TouchGroup::getWidgetByName(const std::string& name) const {
    return UIHelper::seekWidgetByName(m_root, name);
}

// Children are tried last to first, since the last drawn lies on top, and before the widget
// itself. A hidden or disabled widget rules out everything below it, while one that merely takes
// no touches still lets its children be found. Only a widget that clips touches limits its
// children to its rectangle; elsewhere a child sticking out of its parent can be hit.
Widget* TouchGroup::findIn(Widget* w, Vec2 worldPoint) const {
    if (!w->isVisible() || !w->isEnabled()) return nullptr;
    if (w->clipsTouches() && !w->hitTest(worldPoint)) return nullptr;
    auto children = w->getWidgetChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (Widget* found = findIn(*it, worldPoint)) return found;
    return w->isTouchEnabled() && w->hitTest(worldPoint) ? w : nullptr;
}

Widget* TouchGroup::findTouchTarget(Vec2 worldPoint) const {
    if (!isVisible()) return nullptr;
    // findIn looks only from the root downwards, so hidden nodes above the group are checked here.
    for (const Node* n = getParent(); n; n = n->getParent())
        if (!n->isVisible()) return nullptr;
    return findIn(m_root, worldPoint);
}

bool TouchGroup::onTouchBegan(Touch* touch) {
    RefPtr<TouchGroup> keep(this);  // a listener may remove the whole group
    Widget* target = findTouchTarget(touch->getLocation());
    if (!target) return false;
    m_touches[touch->getID()] = {target, false};
    RefPtr<Widget> hold(target);
    if (!target->onTouchBegan(touch)) {
        // The touch was recorded before the widget was asked, so a refusal has to take the entry
        // out again.
        m_touches.erase(touch->getID());
        return false;
    }
    return true;
}

namespace {

// Starts at the parent, so a scroll view that was touched directly is not handed its own touch.
// The nearest match wins, but one that scrolls the other way is passed over: a vertical drag in a
// horizontal list inside a vertical one goes to the outer list.
ScrollView* scrollingAncestor(Widget* w, Vec2 drag) {
    for (Node* n = w->getParent(); n; n = n->getParent()) {
        auto* s = dynamic_cast<ScrollView*>(n);
        if (!s) continue;
        bool moves = (s->getDirection() == ScrollViewDir::Vertical &&
                      std::abs(drag.y) >= ScrollView::kDragThreshold) ||
                     (s->getDirection() == ScrollViewDir::Horizontal &&
                      std::abs(drag.x) >= ScrollView::kDragThreshold) ||
                     (s->getDirection() == ScrollViewDir::Both &&
                      drag.length() >= ScrollView::kDragThreshold);
        if (moves && s->isTouchable()) return s;
    }
    return nullptr;
}

}  // namespace

void TouchGroup::onTouchMoved(Touch* touch) {
    RefPtr<TouchGroup> keep(this);
    auto it = m_touches.find(touch->getID());
    if (it == m_touches.end()) return;
    RefPtr<Widget> target = it->second.target;
    if (!it->second.dragging) {
        // The drag is measured from where the touch started, so many small moves add up to the
        // threshold.
        if (ScrollView* scroll =
                scrollingAncestor(target, touch->getLocation() - touch->getStartLocation())) {
            // The entry is changed before the old widget hears the cancel, because its listener
            // may end or cancel this touch and erase the entry. That would leave the iterator
            // invalid, hence the fresh lookup afterwards.
            it->second.target = scroll;
            it->second.dragging = true;
            target->onTouchCancelled(touch);
            auto again = m_touches.find(touch->getID());
            if (again == m_touches.end()) return;
            RefPtr<Widget> s(scroll);
            // The scroll view has not seen this touch yet, so it gets a began before its first
            // move.
            s->onTouchBegan(touch);
            s->onTouchMoved(touch);
            return;
        }
    }
    target->onTouchMoved(touch);
}

void TouchGroup::onTouchEnded(Touch* touch) {
    RefPtr<TouchGroup> keep(this);
    auto it = m_touches.find(touch->getID());
    if (it == m_touches.end()) return;
    RefPtr<Widget> target = it->second.target;
    // Erased before the widget is told, so a listener that calls back into the group no longer
    // finds this touch.
    m_touches.erase(it);
    target->onTouchEnded(touch);
}

void TouchGroup::onTouchCancelled(Touch* touch) {
    RefPtr<TouchGroup> keep(this);
    auto it = m_touches.find(touch->getID());
    if (it == m_touches.end()) return;
    RefPtr<Widget> target = it->second.target;
    m_touches.erase(it);
    target->onTouchCancelled(touch);
}

}  // namespace engine::ui
