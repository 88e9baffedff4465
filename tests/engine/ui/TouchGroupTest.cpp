// Touch groups: which widget hears a touch, the events it hears, and what passes on.
#include <gtest/gtest.h>

#include <vector>

#include "UITestSupport.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIHelper.h"

using namespace engine;
using namespace engine::ui;

namespace {

struct Heard {
    int tag;
    TouchEventType type;
};

// A plain targeted handler standing for the board or a menu underneath.
struct Handler : TargetedTouchDelegate {
    bool claim = true;
    int began = 0;
    bool onTouchBegan(Touch*) override {
        ++began;
        return claim;
    }
};

class TouchGroupTest : public uitest::UITest {
protected:
    void load(int priority) {
        group = TouchGroup::create();
        group->setTouchPriority(priority);
        root = GUIReader::getInstance().widgetFromJsonFile("ui/menu.json");
        ASSERT_TRUE(root);
        group->addWidget(root);
        for (int tag : {301, 300, 10, 376, 402, 500, 501, 502}) listen(tag);
    }
    void listen(int tag) {
        UIHelper::seekWidgetByTag(root, tag)->addTouchEventListener(
            [this](Ref* sender, TouchEventType t) {
                heard.push_back({static_cast<Widget*>(sender)->getTag(), t});
            });
    }
    std::vector<TouchEventType> eventsOf(int tag) const {
        std::vector<TouchEventType> out;
        for (auto& h : heard)
            if (h.tag == tag) out.push_back(h.type);
        return out;
    }

    RefPtr<TouchGroup> group;
    RefPtr<Widget> root;
    std::vector<Heard> heard;
    Handler below;
};

const Vec2 kClose{470, 580};    // button 301
const Vec2 kPanel{150, 350};    // the touch-enabled panel "Middle", on no button
const Vec2 kNothing{600, 940};  // only the root panel, which takes no touch
const Vec2 kRank2{320, 90};     // button 402 inside the horizontal scroll view

TEST_F(TouchGroupTest, AButtonReportsBeganMovedEndedWithItselfAsSender) {
    load(-129);
    scene->addChild(group);
    touches().touchBegan(1, kClose);
    EXPECT_TRUE(UIHelper::seekWidgetByTag(root, 301)->isHighlighted());
    touches().touchMoved(1, kClose + Vec2(5, 0));
    touches().touchEnded(1, kClose + Vec2(5, 0));
    EXPECT_EQ(eventsOf(301), (std::vector<TouchEventType>{TOUCH_EVENT_BEGAN, TOUCH_EVENT_MOVED,
                                                          TOUCH_EVENT_ENDED}));
    EXPECT_FALSE(UIHelper::seekWidgetByTag(root, 301)->isHighlighted());

    // Lifted outside the button: cancelled, not ended.
    heard.clear();
    touches().touchBegan(2, kClose);
    touches().touchMoved(2, {10, 10});
    touches().touchEnded(2, {10, 10});
    EXPECT_EQ(eventsOf(301).back(), TOUCH_EVENT_CANCELED);
    // A touch the system cancels.
    heard.clear();
    touches().touchBegan(3, kClose);
    touches().touchCancelled(3, kClose);
    EXPECT_EQ(eventsOf(301),
              (std::vector<TouchEventType>{TOUCH_EVENT_BEGAN, TOUCH_EVENT_CANCELED}));
}

TEST_F(TouchGroupTest, GroupRegisteredLaterAtEqualPriorityIsAskedFirst) {
    touches().addTargetedDelegate(&below, -129, true);
    load(-129);
    scene->addChild(group);
    tap(kClose);
    EXPECT_EQ(eventsOf(301).size(), 2u);
    EXPECT_EQ(below.began, 0) << "the group claimed and swallowed the touch";
    // A touch on no widget passes on to the handler below.
    tap(kNothing);
    EXPECT_EQ(below.began, 1);
    // A touch-enabled panel claims what lands on it.
    tap(kPanel);
    EXPECT_EQ(below.began, 1);
    EXPECT_EQ(eventsOf(10).size(), 2u);
    touches().removeDelegate(&below);
}

TEST_F(TouchGroupTest, AHandlerOfLowerPriorityNumberIsAskedBeforeTheGroup) {
    load(0);
    scene->addChild(group);
    touches().addTargetedDelegate(&below, -129, true);
    tap(kClose);
    EXPECT_EQ(below.began, 1);
    EXPECT_TRUE(heard.empty());
    // A handler that lets the touch go leaves it to the group.
    below.claim = false;
    tap(kClose);
    EXPECT_EQ(eventsOf(301).size(), 2u);
    // Changing the group's priority moves it in front.
    heard.clear();
    below.claim = true;
    group->setTouchPriority(-200);
    tap(kClose);
    EXPECT_EQ(eventsOf(301).size(), 2u);
    EXPECT_EQ(below.began, 2);
    touches().removeDelegate(&below);
}

TEST_F(TouchGroupTest, HiddenOrDisabledWidgetsTakeNoTouch) {
    touches().addTargetedDelegate(&below, 0, true);
    load(-129);
    scene->addChild(group);
    tap({50, 900});   // the hidden button
    tap({550, 900});  // a button under a hidden panel
    tap({50, 700});   // the disabled button
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(below.began, 3);

    // Hiding a button or switching its touch off takes effect at once.
    Widget* close = UIHelper::seekWidgetByTag(root, 301);
    close->setVisible(false);
    tap(kClose);
    close->setVisible(true);
    close->setTouchEnabled(false);
    tap(kClose);
    EXPECT_TRUE(eventsOf(301).empty());
    EXPECT_EQ(eventsOf(10).size(), 4u) << "the panel under the button took both";
    // A hidden group takes nothing at all.
    close->setTouchEnabled(true);
    group->setVisible(false);
    tap(kClose);
    EXPECT_EQ(below.began, 4);
    touches().removeDelegate(&below);
}

TEST_F(TouchGroupTest, ListenerMayRemoveTheWholeGroup) {
    load(-129);
    scene->addChild(group);
    TouchGroup* raw = group.get();
    UIHelper::seekWidgetByTag(root, 301)->addTouchEventListener([raw](Ref*, TouchEventType t) {
        if (t == TOUCH_EVENT_ENDED) raw->removeFromParent();
    });
    group.reset();
    root.reset();
    tap(kClose);
    EXPECT_EQ(scene->getChildrenCount(), 0);
    EXPECT_FALSE(touches().isRegistered(raw));
}

TEST_F(TouchGroupTest, DraggingAButtonInAScrollViewScrollsItAndCancelsThePress) {
    load(-129);
    scene->addChild(group);
    auto* ranks = static_cast<ScrollView*>(UIHelper::seekWidgetByTag(root, 376));
    touches().touchBegan(1, kRank2);
    touches().touchMoved(1, kRank2 + Vec2(-3, 0));
    EXPECT_EQ(ranks->getInnerContainer()->getPositionX(), 0) << "not yet a drag";
    touches().touchMoved(1, kRank2 + Vec2(-20, 0));
    touches().touchMoved(1, kRank2 + Vec2(-120, 5));
    touches().touchEnded(1, kRank2 + Vec2(-120, 5));
    EXPECT_EQ(eventsOf(402).front(), TOUCH_EVENT_BEGAN);
    EXPECT_EQ(eventsOf(402).back(), TOUCH_EVENT_CANCELED);
    EXPECT_LT(ranks->getInnerContainer()->getPositionX(), -90);
    EXPECT_EQ(ranks->getInnerContainer()->getPositionY(), 0)
        << "a horizontal view moves across only";

    // Without bounce the content stops at its ends.
    touches().touchBegan(2, {400, 90});
    touches().touchMoved(2, {200, 90});
    touches().touchMoved(2, {2000, 90});
    touches().touchEnded(2, {2000, 90});
    EXPECT_EQ(ranks->getInnerContainer()->getPositionX(), 0);
    // A touch outside the view does not reach the content clipped away.
    touches().addTargetedDelegate(&below, 0, true);
    tap({700, 90});
    EXPECT_EQ(below.began, 1);
    touches().removeDelegate(&below);
}

TEST_F(TouchGroupTest, ScrollViewGoesToAPercentageAtOnceOrOverTime) {
    auto view = ScrollView::create();
    view->setSize(Size(100, 200));
    view->setInnerContainerSize(Size(100, 600));
    EXPECT_EQ(view->getInnerContainer()->getPositionY(), -400) << "starts at the top";
    view->jumpToBottom();
    EXPECT_EQ(view->getInnerContainer()->getPositionY(), 0);
    view->jumpToPercentVertical(25);
    EXPECT_FLOAT_EQ(view->getInnerContainer()->getPositionY(), -300);
    EXPECT_FLOAT_EQ(view->getPercentVertical(), 25);
    scene->addChild(view);
    view->scrollToPercentVertical(100, 0.5f, true);
    frames(15);
    EXPECT_TRUE(view->isAutoScrolling());
    frames(16);
    EXPECT_FALSE(view->isAutoScrolling());
    EXPECT_FLOAT_EQ(view->getInnerContainer()->getPositionY(), 0);
    // Shrinking the content keeps its top edge where it was.
    view->jumpToTop();
    view->setInnerContainerSize(Size(100, 500));
    EXPECT_FLOAT_EQ(view->getInnerContainer()->getPositionY(), -300);
    // Never smaller than the view.
    view->setInnerContainerSize(Size(10, 10));
    EXPECT_EQ(view->getInnerContainerSize(), Size(100, 200));
}

TEST_F(TouchGroupTest, BouncingScrollViewSpringsBackWhenReleased) {
    auto view = ScrollView::create();
    view->setSize(Size(100, 200));
    view->setInnerContainerSize(Size(100, 600));
    view->setBounceEnabled(true);
    auto g = TouchGroup::create();
    g->addWidget(view);
    scene->addChild(g);
    view->setPosition(0, 0);
    touches().touchBegan(1, {50, 100});
    touches().touchMoved(1, {50, 60});  // pulls the top of the content past its end
    EXPECT_LT(view->getInnerContainer()->getPositionY(), -400);
    touches().touchEnded(1, {50, 60});
    frames(30);
    EXPECT_FLOAT_EQ(view->getInnerContainer()->getPositionY(), -400);
}

}  // namespace
