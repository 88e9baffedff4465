#include "toolkit/mMenu.h"

#include <algorithm>

#include "ToolkitTestSupport.h"
#include "engine/scene/Layer.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/Widget.h"

namespace {

using toolkittest::Probe;

// A menu built the way the game's menus build theirs: dimming, a touch group at the menu's
// priority holding the centred panel, and a close button on the panel that calls out().
class TestMenu : public mMenu {
public:
    static engine::RefPtr<TestMenu> create() { return engine::makeRef<TestMenu>(); }
    void make() override {
        addChild(engine::LayerColor::create(engine::Color4B{0, 0, 0, 200}).get());
        auto group = engine::ui::TouchGroup::create();
        group->setTouchPriority(mMenu::kTouchPriority);
        auto panel = engine::ui::Widget::create();
        panel->setSize(engine::Size(400, 300));
        panel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        panel->setPosition(320, 480);
        panel->setTouchEnabled(true);
        panel->addTouchEventListener([this](engine::Ref*, engine::ui::TouchEventType type) {
            if (type == engine::ui::TOUCH_EVENT_BEGAN) ++panelTouches;
        });
        auto close = engine::ui::Widget::create();
        close->setSize(engine::Size(80, 60));
        close->setPosition(300, 220);  // panel space: its top-right corner
        close->setTouchEnabled(true);
        close->addTouchEventListener([this](engine::Ref*, engine::ui::TouchEventType type) {
            if (type != engine::ui::TOUCH_EVENT_ENDED) return;
            ++closePresses;
            out();
        });
        panel->addChild(close.get());
        group->addWidget(panel.get());
        addChild(group.get());
        m_rootWidget = panel.get();
    }
    void onActionOver() override {
        mMenu::onActionOver();
        // Work after the base removed the menu (and dropped the parent's reference).
        overCalls += 1;
        ++*overCounter;
    }
    int panelTouches = 0;
    int closePresses = 0;
    int overCalls = 0;
    int* overCounter = nullptr;
};

// The close button's centre on the screen, once the panel is at full size.
constexpr engine::Vec2 kClose(120 + 300, 330 + 220);

class mMenuTest : public toolkittest::ToolkitTest {
protected:
    // Opens a menu the way every opener does: make, in, add.
    TestMenu* open(bool withPanel = true) {
        auto menu = TestMenu::create();
        EXPECT_TRUE(menu);
        menu->overCounter = &overCounter;
        if (withPanel) menu->make();
        menu->in();
        scene->addChild(menu.get(), 5);
        return menu.get();
    }
    int overCounter = 0;
};

TEST_F(mMenuTest, BuiltTransparentWithEmptySlotsAndSwallowingAtItsPriority) {
    auto menu = TestMenu::create();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->m_rootWidget, nullptr);
    EXPECT_EQ(menu->m_dropRoot, nullptr);
    EXPECT_EQ(menu->m_bottomWidget, nullptr);
    EXPECT_EQ(menu->getOpacity(), 0);
    EXPECT_EQ(menu->getTouchPriority(), -129);
    EXPECT_FALSE(dispatcher().isRegistered(menu.get()));
    scene->addChild(menu.get());
    EXPECT_TRUE(dispatcher().isRegistered(menu.get()));
    menu->removeFromParent();
    EXPECT_FALSE(dispatcher().isRegistered(menu.get()));
}

TEST_F(mMenuTest, InScalesFromAFifthThroughAnOvershootToOneAtOneSecond) {
    TestMenu* menu = open();
    EXPECT_FLOAT_EQ(menu->m_rootWidget->getScale(), 0.2f);
    float highest = 0;
    for (int frame = 1; frame < 60; ++frame) {
        step(1.0f / 60);
        highest = std::max(highest, menu->m_rootWidget->getScale());
        ASSERT_EQ(menu->m_rootWidget->getNumberOfRunningActions(), 1) << "frame " << frame;
    }
    EXPECT_GT(highest, 1.05f);  // elastic: it overshoots and comes back
    EXPECT_NE(menu->m_rootWidget->getScale(), 1.0f);
    step(1.0f / 60);
    EXPECT_FLOAT_EQ(menu->m_rootWidget->getScale(), 1.0f);
    EXPECT_EQ(menu->m_rootWidget->getNumberOfRunningActions(), 0);
}

TEST_F(mMenuTest, OutShrinksForAFifthOfASecondThenRemovesTheMenuOnce) {
    engine::RefPtr<TestMenu> menu = open();
    run(1.0f);
    menu->out();
    menu->out();  // a second press on the close button while it leaves
    EXPECT_TRUE(menu->isClosing());
    step(1.0f / 60, 11);
    EXPECT_EQ(menu->getParent(), scene.get());
    EXPECT_LT(menu->m_rootWidget->getScale(), 0.3f);
    step(1.0f / 60);
    EXPECT_EQ(menu->getParent(), nullptr);
    EXPECT_FLOAT_EQ(menu->m_rootWidget->getScale(), 0.2f);
    menu->out();  // and once more after it has gone
    run(0.5f);
    EXPECT_EQ(menu->overCalls, 1);
    EXPECT_FALSE(dispatcher().isRegistered(menu.get()));
}

TEST_F(mMenuTest, OnActionOverOverrideMayWorkAfterTheBaseDroppedTheLastReference) {
    open();  // only the scene holds it
    run(1.0f);
    auto* menu = static_cast<TestMenu*>(scene->getChildren().back().get());
    menu->out();
    run(0.3f);
    EXPECT_EQ(overCounter, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0);
}

TEST_F(mMenuTest, TouchesUnderAnOpenMenuNeverReachTheBoard) {
    Probe* board = probeAt(-129);  // the board registered before the menu opened
    Probe* below = probeAt(-128);
    TestMenu* menu = open();
    step(1.0f / 60);
    for (engine::Vec2 at : {engine::Vec2(10, 10), engine::Vec2(320, 480), engine::Vec2(630, 950)})
        tap(at);
    step(1.0f / 60);
    EXPECT_EQ(board->began, 0);
    EXPECT_EQ(below->began, 0);
    EXPECT_EQ(menu->panelTouches, 1);  // only the tap on the panel, even while opening
}

TEST_F(mMenuTest, WhileClosingNothingCanBePressedThenTheBoardIsFreeAgain) {
    Probe* board = probeAt(-129);
    TestMenu* menu = open();
    run(1.0f);
    menu->out();
    step(1.0f / 60);
    tap(engine::Vec2(320, 480));
    tap(engine::Vec2(10, 10));
    EXPECT_EQ(menu->panelTouches, 0);
    EXPECT_EQ(board->began, 0);
    run(0.3f);
    tap(engine::Vec2(320, 480));
    EXPECT_EQ(board->began, 1);
}

TEST_F(mMenuTest, ASecondPressOnCloseWhileTheMenuLeavesDoesNothing) {
    engine::RefPtr<TestMenu> menu = open();
    run(1.0f);
    tap(kClose);
    EXPECT_EQ(menu->closePresses, 1);
    step(1.0f / 60, 3);
    tap(kClose);
    run(0.5f);
    EXPECT_EQ(menu->closePresses, 1);
    EXPECT_EQ(overCounter, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0);
}

TEST_F(mMenuTest, WithoutARootWidgetInAndOutDoNothing) {
    TestMenu* menu = open(false);
    run(0.5f);
    menu->out();
    run(0.5f);
    EXPECT_EQ(menu->getParent(), scene.get());
    EXPECT_FALSE(menu->isClosing());
    EXPECT_EQ(menu->getChildrenCount(), 0);  // no closing blocker either
    EXPECT_EQ(overCounter, 0);
}

}  // namespace
