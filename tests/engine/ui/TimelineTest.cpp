// Timeline actions of a layout, played by name.
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIHelper.h"

using namespace engine;
using namespace engine::ui;

namespace {

class TimelineTest : public uitest::UITest {
protected:
    // The base set-up runs first because the scene it provides is used below. If the layout fails
    // to load, the assertion makes the test body be skipped, so tests may use `star` unchecked.
    void SetUp() override {
        UITest::SetUp();
        group = TouchGroup::create();
        root = GUIReader::getInstance().widgetFromJsonFile("ui/menu.json");
        ASSERT_TRUE(root);
        group->addWidget(root);
        scene->addChild(group);
        star = UIHelper::seekWidgetByTag(root, 304);
    }
    // The group and this class both hold the widget tree. `star` is only a plain pointer into it
    // and must not be used once both have let go.
    RefPtr<TouchGroup> group;
    RefPtr<Widget> root;
    Widget* star = nullptr;
};

TEST_F(TimelineTest, AnActionPlayedByNameMovesItsWidgetFrameByFrame) {
    auto& actions = ActionManagerEx::getInstance();
    // Named by the last part of the file, as screens do.
    ASSERT_TRUE(actions.playActionByName("menu.json", "Shining"));
    EXPECT_FLOAT_EQ(actions.getActionDuration("menu.json", "Shining"), 1.0f);
    frames(15);
    EXPECT_NEAR(star->getPositionX(), 130, 0.01);
    // Half of the full 255 is 127.5, so the tolerance of 1 accepts rounding either way.
    EXPECT_NEAR(star->getOpacity(), 128, 1);
    frames(15);
    EXPECT_NEAR(star->getPositionX(), 160, 0.01);
    EXPECT_EQ(star->getOpacity(), 0);
    // Fading to zero does not hide the widget; visibility is a separate property that changes only
    // later in the action.
    EXPECT_TRUE(star->isVisible());
    // The three steps add up to 60 frames, which play the one-second action to its end, so nothing
    // is left running.
    frames(30);
    EXPECT_NEAR(star->getPositionY(), 210, 0.01);
    EXPECT_FALSE(star->isVisible());
    EXPECT_EQ(star->getNumberOfRunningActions(), 0);
}

TEST_F(TimelineTest, LoopingActionRunsUntilStopped) {
    auto& actions = ActionManagerEx::getInstance();
    Widget* close = UIHelper::seekWidgetByTag(root, 301);
    ASSERT_TRUE(actions.playActionByName("ui/menu.json", "Shake"));
    frames(10);
    EXPECT_NEAR(close->getRotation(), 20, 0.01);
    // A lap takes 20 frames. After 30 in total the action is 10 frames into its second lap, where
    // the rotation is again 20.
    frames(20);  // a lap and a half
    EXPECT_NEAR(close->getRotation(), 20, 0.01);
    // Started under the full path and stopped under the last part of it: both names must lead to
    // the same action.
    actions.stopActionByName("menu.json", "Shake");
    // Stopping leaves the widget as it stands and does not turn it back to its starting angle.
    float held = close->getRotation();
    frames(5);
    EXPECT_EQ(close->getRotation(), held);
    EXPECT_EQ(close->getNumberOfRunningActions(), 0);
}

TEST_F(TimelineTest, UnknownActionsAndMissingWidgetsAreLogged) {
    auto& actions = ActionManagerEx::getInstance();
    EXPECT_FALSE(actions.playActionByName("menu.json", "Dance"));
    EXPECT_NE(logged.find("has no action \"Dance\""), std::string::npos);
    EXPECT_FALSE(actions.playActionByName("other.json", "Shining"));
    EXPECT_NE(logged.find("no loaded layout \"other.json\""), std::string::npos);
    // The action itself exists, so playing it succeeds; the widget it cannot find is only logged.
    EXPECT_TRUE(actions.playActionByName("menu.json", "Lost"));
    EXPECT_NE(logged.find("missing widget (nobody"), std::string::npos);
}

TEST_F(TimelineTest, ActionsAreForgottenWhenTheirLayoutGoes) {
    auto& actions = ActionManagerEx::getInstance();
    EXPECT_TRUE(actions.hasAction("menu.json", "Shining"));
    group->removeFromParent();
    // Leaving the scene is not enough, since `group` and `root` still hold the widgets. Both must
    // be released before the layout and its actions go.
    group.reset();
    star = nullptr;
    root.reset();
    EXPECT_FALSE(actions.hasAction("menu.json", "Shining"));
    EXPECT_FALSE(actions.playActionByName("menu.json", "Shining"));
}

}  // namespace
