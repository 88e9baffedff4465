#pragma once
// A scrolling panel: its content lives in an inner container (at least as large as the
// view) that a finger drags along the scroll direction, clipped to the view. Widgets added
// to the scroll view go into the inner container. With bounce on, the content can be
// pulled past its ends and springs back when released; without it, it stops at the ends.
// Percentages run from the top (vertical, 0) or the left (horizontal, 0) to the other end.
#include "engine/ui/Layout.h"

namespace engine::ui {

enum class ScrollViewDir { None, Vertical, Horizontal, Both };
inline constexpr ScrollViewDir SCROLLVIEW_DIR_VERTICAL = ScrollViewDir::Vertical;
inline constexpr ScrollViewDir SCROLLVIEW_DIR_HORIZONTAL = ScrollViewDir::Horizontal;
inline constexpr ScrollViewDir SCROLLVIEW_DIR_BOTH = ScrollViewDir::Both;

class ScrollView : public Layout {
public:
    static RefPtr<ScrollView> create();
    bool init() override;

    void setDirection(ScrollViewDir dir) { m_direction = dir; }
    ScrollViewDir getDirection() const { return m_direction; }
    // Never smaller than the view; keeps the content's top edge (vertical) in place.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const { return m_inner->getContentSize(); }
    Layout* getInnerContainer() const { return m_inner.get(); }
    void setBounceEnabled(bool on) { m_bounce = on; }
    bool isBounceEnabled() const { return m_bounce; }

    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    // The same over `time` seconds (decelerating when attenuated).
    void scrollToTop(float time, bool attenuated);
    void scrollToBottom(float time, bool attenuated);
    void scrollToPercentVertical(float percent, float time, bool attenuated);
    void scrollToPercentHorizontal(float percent, float time, bool attenuated);
    bool isAutoScrolling() const { return m_autoScrolling; }

    // Where the content stands now: 0 at the top (left), 100 at the bottom (right).
    float getPercentVertical() const;
    float getPercentHorizontal() const;

    using Layout::addChild;
    void addChild(Node* child, int zOrder, int tag) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    std::vector<Widget*> getWidgetChildren() const override;
    bool clipsTouches() const override { return true; }

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    // A touch that began on a widget inside takes the scroll over once it has moved this
    // far (design units).
    static constexpr float kDragThreshold = 8.0f;

    void onEnter() override;
    void update(float dt) override;
    const char* getDescription() const override { return "ScrollView"; }

    ScrollView() = default;

protected:
    void onSizeChanged() override;

private:
    Vec2 minOffset() const;  // the inner container's lowest position on each axis
    Vec2 clampOffset(Vec2 p) const;
    Vec2 offsetForPercent(float vertical, float horizontal) const;
    void startAutoScroll(Vec2 target, float time, bool attenuated);
    void releaseDrag();

    RefPtr<Layout> m_inner;
    ScrollViewDir m_direction = ScrollViewDir::Vertical;
    bool m_bounce = false;
    bool m_autoScrolling = false;
    bool m_attenuated = false;
    Vec2 m_autoFrom, m_autoTo;
    float m_autoTime = 0, m_autoElapsed = 0;
};

}  // namespace engine::ui
