// Scroll views: dragging, ends, bounce and scrolling to a place.
#include "engine/ui/ScrollView.h"

#include <algorithm>

#include "engine/actions/Tween.h"

namespace engine::ui {

namespace {
// Seconds the content takes to return after being released past an end.
constexpr float kBounceBackTime = 0.3f;
}

RefPtr<ScrollView> ScrollView::create() {
    return makeRef<ScrollView>();
}

bool ScrollView::init() {
    if (!Layout::init()) return false;
    m_inner = Layout::create();
    if (!m_inner) return false;
    // The call is qualified because m_inner is already set: ScrollView::addChild() would forward
    // to it and add the container to itself.
    Layout::addChild(m_inner, 1, kNodeTagInvalid);
    setClippingEnabled(true);
    m_touchEnabled = true;
    return true;
}

void ScrollView::addChild(Node* child, int zOrder, int tag) {
    if (!m_inner) {  // during init
        Layout::addChild(child, zOrder, tag);
        return;
    }
    m_inner->addChild(child, zOrder, tag);
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    m_inner->removeAllChildrenWithCleanup(cleanup);
}

// Matches addChild(): callers see the content's widgets, not the container that holds them.
std::vector<Widget*> ScrollView::getWidgetChildren() const {
    return m_inner->getWidgetChildren();
}

void ScrollView::onSizeChanged() {
    Layout::onSizeChanged();
    if (!m_inner) return;
    // Passing the container's current size applies the minimum again, so a view that has grown
    // enlarges it, and the offset is clamped to the new range.
    setInnerContainerSize(m_inner->getContentSize());
}

void ScrollView::setInnerContainerSize(const Size& size) {
    Size view = m_contentSize;
    Size inner(std::max(size.width, view.width), std::max(size.height, view.height));
    // The top edge is position plus height. With a view 100 high, a container 300 high at y -200
    // has its top at 100; growing it to 500 moves it to y -400, and the top is still at 100.
    float oldTop = m_inner->getPositionY() + m_inner->getContentSize().height;
    // The new size must be in place before clampOffset(), which reads it through minOffset().
    m_inner->setContentSize(inner);
    m_inner->setPosition(clampOffset(Vec2(m_inner->getPositionX(), oldTop - inner.height)));
}

// Offsets run from this value up to 0 on each axis. Capping it at 0 keeps the bounds in order for
// std::clamp when the container is no larger than the view.
Vec2 ScrollView::minOffset() const {
    Size inner = m_inner->getContentSize();
    return {std::min(0.0f, m_contentSize.width - inner.width),
            std::min(0.0f, m_contentSize.height - inner.height)};
}

Vec2 ScrollView::clampOffset(Vec2 p) const {
    Vec2 lo = minOffset();
    return {std::clamp(p.x, lo.x, 0.0f), std::clamp(p.y, lo.y, 0.0f)};
}

// The vertical share is reversed because offset 0 shows the bottom of the content. With a view 100
// high and a container 300 high, lo.y is -200, so 0 percent gives -200, 25 gives -150 and 100
// gives 0.
Vec2 ScrollView::offsetForPercent(float vertical, float horizontal) const {
    Vec2 lo = minOffset();
    vertical = std::clamp(vertical, 0.0f, 100.0f) / 100;
    horizontal = std::clamp(horizontal, 0.0f, 100.0f) / 100;
    return {lo.x * horizontal, lo.y * (1 - vertical)};
}

float ScrollView::getPercentVertical() const {
    float lo = minOffset().y;
    // With no room to scroll the result is 0, not a division by zero. Content pulled past an end
    // reads outside 0 to 100: with lo -200, y 20 gives 110.
    return lo < 0 ? (1 - m_inner->getPositionY() / lo) * 100 : 0;
}

float ScrollView::getPercentHorizontal() const {
    float lo = minOffset().x;
    return lo < 0 ? m_inner->getPositionX() / lo * 100 : 0;
}

void ScrollView::jumpToTop() {
    jumpToPercentVertical(0);
}
void ScrollView::jumpToBottom() {
    jumpToPercentVertical(100);
}
void ScrollView::jumpToLeft() {
    jumpToPercentHorizontal(0);
}
void ScrollView::jumpToRight() {
    jumpToPercentHorizontal(100);
}

void ScrollView::jumpToPercentVertical(float percent) {
    // A scroll still running would overwrite the new position at the next update().
    m_autoScrolling = false;
    m_inner->setPositionY(offsetForPercent(percent, 0).y);
}

void ScrollView::jumpToPercentHorizontal(float percent) {
    m_autoScrolling = false;
    m_inner->setPositionX(offsetForPercent(0, percent).x);
}

void ScrollView::scrollToTop(float time, bool attenuated) {
    scrollToPercentVertical(0, time, attenuated);
}

void ScrollView::scrollToBottom(float time, bool attenuated) {
    scrollToPercentVertical(100, time, attenuated);
}

void ScrollView::scrollToPercentVertical(float percent, float time, bool attenuated) {
    // The target keeps the current x, so only the vertical position changes.
    startAutoScroll(Vec2(m_inner->getPositionX(), offsetForPercent(percent, 0).y), time,
                    attenuated);
}

void ScrollView::scrollToPercentHorizontal(float percent, float time, bool attenuated) {
    startAutoScroll(Vec2(offsetForPercent(0, percent).x, m_inner->getPositionY()), time,
                    attenuated);
}

void ScrollView::startAutoScroll(Vec2 target, float time, bool attenuated) {
    // Without a duration this is a jump, which also keeps update() from dividing by zero.
    if (time <= 0) {
        m_autoScrolling = false;
        m_inner->setPosition(target);
        return;
    }
    m_autoScrolling = true;
    m_attenuated = attenuated;
    // Starting from the present position lets a new scroll replace a running one without a visible
    // leap.
    m_autoFrom = m_inner->getPosition();
    m_autoTo = target;
    m_autoTime = time;
    m_autoElapsed = 0;
}

void ScrollView::onEnter() {
    Layout::onEnter();
    scheduleUpdate();
}

void ScrollView::update(float dt) {
    if (!m_autoScrolling) return;
    m_autoElapsed += dt;
    // Capped at 1 so that a long frame cannot carry the content beyond the target.
    float t = std::min(1.0f, m_autoElapsed / m_autoTime);
    float e = m_attenuated ? tween::easeOut(t, 2) : t;
    m_inner->setPosition(m_autoFrom + (m_autoTo - m_autoFrom) * e);
    if (t >= 1) m_autoScrolling = false;
}

bool ScrollView::onTouchBegan(Touch* touch) {
    // A finger on the view stops the running scroll, so update() and the drag do not both move the
    // content.
    m_autoScrolling = false;
    return Widget::onTouchBegan(touch);
}

void ScrollView::onTouchMoved(Touch* touch) {
    Vec2 delta = touch->getDelta();
    // The drag is measured in the view's space (the view may be scaled or turned).
    Vec2 local =
        convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(touch->getLocation() - delta);
    if (m_direction == ScrollViewDir::Vertical) local.x = 0;
    if (m_direction == ScrollViewDir::Horizontal) local.y = 0;
    if (m_direction == ScrollViewDir::None) local = Vec2();
    Vec2 p = m_inner->getPosition() + local;
    if (m_bounce) {
        // Past an end the content follows the finger at half speed.
        Vec2 c = clampOffset(p);
        Vec2 over = p - c;
        // How far the content was already past its end. Only a move further out is halved; a move
        // back follows the finger fully. With the end at 0 and the content at y 10, a drag of +6
        // gives 13, while -6 gives 4.
        Vec2 was = m_inner->getPosition() - clampOffset(m_inner->getPosition());
        if (over.x != 0 && std::abs(over.x) > std::abs(was.x))
            p.x = m_inner->getPositionX() + local.x / 2;
        if (over.y != 0 && std::abs(over.y) > std::abs(was.y))
            p.y = m_inner->getPositionY() + local.y / 2;
    } else {
        p = clampOffset(p);
    }
    m_inner->setPosition(p);
    Widget::onTouchMoved(touch);
}

void ScrollView::releaseDrag() {
    Vec2 c = clampOffset(m_inner->getPosition());
    // Inside the range clamping changes nothing, so no scroll starts.
    if (!(c == m_inner->getPosition())) startAutoScroll(c, kBounceBackTime, true);
}

void ScrollView::onTouchEnded(Touch* touch) {
    releaseDrag();
    Widget::onTouchEnded(touch);
}

void ScrollView::onTouchCancelled(Touch* touch) {
    // A cancelled touch must spring back too, or the content could stay beyond its end.
    releaseDrag();
    Widget::onTouchCancelled(touch);
}

}  // namespace engine::ui
