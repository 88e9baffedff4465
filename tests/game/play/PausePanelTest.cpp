// The pause panel over a level: what stands still while it is open, what keeps moving,
// how resume and give up leave it.
#include <gtest/gtest.h>

#include <vector>

#include "PlayTestSupport.h"
#include "board/mMapBase.h"
#include "engine/actions/TransformActions.h"
#include "engine/ui/UIHelper.h"
#include "play/LevelExit.h"
#include "play/PausePanel.h"
#include "play/SceneGame.h"

namespace {

using playtest::PlayTest;

class PausePanelTest : public PlayTest {
protected:
    void TearDown() override {
        LevelExit::setHandler(nullptr);
        PlayTest::TearDown();
    }
    // What a button hears from a tap: began, then ended.
    static void press(PausePanel& panel, int tag) {
        engine::ui::Widget* button = engine::ui::UIHelper::seekWidgetByTag(panel.getLayout(), tag);
        ASSERT_NE(button, nullptr) << tag;
        panel.OnButtonUp(button, engine::ui::TOUCH_EVENT_BEGAN);
        panel.OnButtonUp(button, engine::ui::TOUCH_EVENT_ENDED);
    }
};

TEST_F(PausePanelTest, TheLevelStandsStillFromOpeningUntilThePanelHasClosed) {
    mGameUI* hud = startLevel(Game_Type_Time);
    ASSERT_NE(hud, nullptr);
    // Something flying on the fly layer, as a projectile would.
    auto flying = engine::Node::create();
    SceneGame::getItemFlyLayer()->addChild(flying.get());
    flying->runAction(engine::MoveBy::create(2.0f, engine::Vec2(200, 0)));
    step(1 / 60.f, 30);

    PausePanel* panel = PausePanel::open(*hud);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getParent(), hud->getParent());
    EXPECT_EQ(panel->getLocalZOrder(), 3);
    EXPECT_EQ(PausePanel::open(*hud), nullptr);  // one at a time
    const float clock = hud->getClockLeft();
    const float x = flying->getPositionX();
    step(1 / 60.f, 60);
    EXPECT_FLOAT_EQ(hud->getClockLeft(), clock);
    EXPECT_FLOAT_EQ(flying->getPositionX(), x);

    // Resume: still frozen while the panel shrinks away, running once it has gone.
    press(*panel, PausePanel::kResumeTag);
    EXPECT_TRUE(panel->isClosing());
    step(0.1f);
    EXPECT_FLOAT_EQ(hud->getClockLeft(), clock);
    step(0.15f);
    EXPECT_EQ(PausePanel::getInstance(), nullptr);
    step(1 / 60.f, 30);
    EXPECT_LT(hud->getClockLeft(), clock);
    EXPECT_GT(flying->getPositionX(), x);  // on from where it stopped
}

TEST_F(PausePanelTest, GiveUpLeadsToTheMapOrAfterTheTimedModeToTheCover) {
    for (Game_Type mode : {Game_Type_Story, Game_Type_Challenge, Game_Type_Time}) {
        SCOPED_TRACE(mode);
        std::vector<LevelExit::To> exits;
        LevelExit::setHandler([&](LevelExit::To to, bool won) {
            EXPECT_FALSE(won);
            exits.push_back(to);
        });
        mGameUI* hud = startLevel(mode);
        ASSERT_NE(hud, nullptr);
        PausePanel* panel = PausePanel::open(*hud);
        ASSERT_NE(panel, nullptr);
        press(*panel, PausePanel::kGiveUpTag);
        press(*panel, PausePanel::kGiveUpTag);  // a second tap before the change: nothing
        ASSERT_EQ(exits.size(), 1u);
        EXPECT_EQ(exits[0], mode == Game_Type_Time ? LevelExit::To::Cover : LevelExit::To::Map);
        panel->removeFromParent();
    }
}

TEST_F(PausePanelTest, OptionsAndHelpHaveNoScreenYetAndTakeNoTouch) {
    mGameUI* hud = startLevel(Game_Type_Story);
    PausePanel* panel = PausePanel::open(*hud);
    ASSERT_NE(panel, nullptr);
    for (int tag : {PausePanel::kOptionTag, PausePanel::kHelpTag}) {
        engine::ui::Widget* button = engine::ui::UIHelper::seekWidgetByTag(panel->getLayout(), tag);
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->isTouchEnabled());
    }
    press(*panel, PausePanel::kOptionTag);
    EXPECT_FALSE(panel->isClosing());
    EXPECT_EQ(PausePanel::getInstance(), panel);
}

TEST_F(PausePanelTest, ThePauseButtonOpensThePanel) {
    mGameUI* hud = startLevel(Game_Type_Story);
    ASSERT_NE(hud->getPauseButton(), nullptr);
    hud->OnButtonUp(hud->getPauseButton(), engine::ui::TOUCH_EVENT_BEGAN);
    EXPECT_EQ(PausePanel::getInstance(), nullptr);  // it acts when the touch ends
    hud->OnButtonUp(hud->getPauseButton(), engine::ui::TOUCH_EVENT_ENDED);
    ASSERT_NE(PausePanel::getInstance(), nullptr);
    EXPECT_TRUE(PausePanel::getInstance()->isRunning());
}

}  // namespace
