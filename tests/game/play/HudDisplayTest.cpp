// The heads-up display as the board builds it: booster slots and their count labels, the
// moves label's warning, the target counters' places and each mode's panels.
#include <gtest/gtest.h>

#include "PlayTestSupport.h"
#include "engine/text/LabelBMFont.h"
#include "engine/ui/ImageView.h"

namespace {

using playtest::PlayTest;

// Builds the heads-up display for a chosen mode and level, drives it by hand through ticks, steps
// and setters, and reads the resulting nodes back. Booster counts come from arrays in mData, so a
// test writes them first and then ticks once to make the labels follow. The moves label needs no
// tick, because setStep updates it directly. Tests that build more than one display take the
// earlier one out of its parent before making the next, since one shared instance pointer follows
// the display in the scene.
class HudDisplayTest : public PlayTest {};

// Finds the label by child name and gives null both when the slot has no such child and when the
// child is of another type, so callers that expect a booster must check or be sure of the slot.
engine::LabelBMFont* propNum(mGameUI& hud, int slot) {
    return dynamic_cast<engine::LabelBMFont*>(hud.getSlot(slot)->getChildByName("PropNum"));
}

// One display serves all four counts, so each tick must rewrite text, scale and visibility left by
// the previous row. 99 is the last count written exactly; from 100 on the text stays "x99+" and is
// squeezed to 0.45 so that the longer string takes less width.
TEST_F(HudDisplayTest, BoosterCountLabelAtZeroNinetyNineAndHundred) {
    // Level 6's row of the item list: booster 1 in slot 0, nothing in slots 1-4, 10 in slot 5.
    struct Case {
        int count;
        bool labelShown;
        const char* text;
        float scaleX;
    };
    // The zero row has no text because the label is hidden then, and its string and scale are not
    // compared.
    const Case cases[] = {{0, false, nullptr, 0},
                          {99, true, "x99", 0.7f},
                          {100, true, "x99+", 0.45f},
                          {250, true, "x99+", 0.45f}};
    auto hud = makeHud(Game_Type_Story, 6);
    ASSERT_TRUE(hud);
    ASSERT_EQ(hud->getPropIds()[0], 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        mData::m_zPropNum[0] = c.count;
        // The gift count is zeroed because the story adds it to the owned count, which would shift
        // the boundary at 99.
        mData::m_zPresentProp[0] = 0;
        hud->tick(1 / 60.f);
        engine::LabelBMFont* label = propNum(*hud, 0);
        ASSERT_NE(label, nullptr);
        // The child with tag 2075 is the label's counterpart: exactly one of the two is visible in
        // a slot that holds a booster.
        engine::Node* noneMark = hud->getSlot(0)->getChildByTag(2075);
        ASSERT_NE(noneMark, nullptr);
        EXPECT_EQ(label->isVisible(), c.labelShown);
        EXPECT_EQ(noneMark->isVisible(), !c.labelShown);
        if (c.text) {
            EXPECT_EQ(label->getString(), c.text);
            EXPECT_FLOAT_EQ(label->getScaleX(), c.scaleX);
        }
    }
}

// With 2 owned and 3 given, the story shows 2 + 3 = "x5", while a challenge leaves the gifts out
// and shows "x2".
TEST_F(HudDisplayTest, GiftBoostersCountInTheStoryButNotInAChallenge) {
    for (Game_Type mode : {Game_Type_Story, Game_Type_Challenge}) {
        SCOPED_TRACE(mode);
        auto hud = makeHud(mode, 6);
        ASSERT_TRUE(hud);
        mData::m_zPropNum[0] = 2;
        mData::m_zPresentProp[0] = 3;
        hud->tick(1 / 60.f);
        EXPECT_EQ(propNum(*hud, 0)->getString(), mode == Game_Type_Story ? "x5" : "x2");
        hud->removeFromParent();
    }
}

// A slot is empty when its booster id is 0. It then has no count label at all, and the mark used
// for a count of zero stays hidden too, so an empty slot cannot be mistaken for a booster that has
// run out.
TEST_F(HudDisplayTest, EmptySlotsShowTheLockAndTakeNoTouch) {
    auto hud = makeHud(Game_Type_Story, 6);
    ASSERT_TRUE(hud);
    ASSERT_EQ(hud->getPropIds()[2], 0);
    engine::ui::Widget* slot = hud->getSlot(2);
    EXPECT_FALSE(slot->isTouchEnabled());
    EXPECT_EQ(slot->getChildByName("PropNum"), nullptr);
    EXPECT_FALSE(slot->getChildByTag(2075)->isVisible());
    // The lock is recognised by its texture file among the slot's direct children, and the flag
    // stays set once one matches.
    bool lock = false;
    for (const auto& child : slot->getChildren()) {
        if (auto* icon = dynamic_cast<engine::ui::ImageView*>(child.get()))
            lock = lock || icon->getTextureFile() == "image/prop/lock.png";
    }
    EXPECT_TRUE(lock);
}

// The row's six columns become the six slots in order. An id outside the range turns into 0 and is
// logged, while 10 is kept in both of its columns, so duplicates are allowed.
TEST_F(HudDisplayTest, BoosterIdsOutsideOneToTenAreEmptySlotsWithALogLine) {
    HCSVFile table;
    table.parse("1,0,11,-3,10,10\n");
    const auto story = mGameUI::propIdsOfRow(table, 0, Game_Type_Story);
    EXPECT_EQ(story, (std::array<int, 6>{1, 0, 0, 0, 10, 10}));
    EXPECT_NE(logText.find("booster id 11"), std::string::npos);
    EXPECT_NE(logText.find("booster id -3"), std::string::npos);
    // A challenge never offers the sixth slot's booster; a missing row is all empty.
    EXPECT_EQ(mGameUI::propIdsOfRow(table, 0, Game_Type_Challenge)[5], 0);
    EXPECT_EQ(mGameUI::propIdsOfRow(table, 40, Game_Type_Story), (std::array<int, 6>{}));
}

// The display starts with 7 moves, above the warning range, so that 6 and then 5 show both sides
// of the threshold.
TEST_F(HudDisplayTest, MovesLabelPulsesFromFiveAndStopsAtZero) {
    auto hud = makeHud(Game_Type_Story, 6, 7);
    ASSERT_TRUE(hud);
    ASSERT_TRUE(hud->hasSixthBooster());
    auto* label = hud->getStepLabel();
    ASSERT_NE(label, nullptr);

    hud->setStep(6);
    EXPECT_EQ(label->getString(), "6");
    EXPECT_EQ(label->getNumberOfRunningActions(), 0);
    EXPECT_EQ(hud->getWarningParticle(), nullptr);

    hud->setStep(5);
    EXPECT_EQ(label->getString(), "5");
    // At 5 the label is enlarged at once and two actions run on it, but the rotation only departs
    // from zero after some frames, hence the steps before it is checked.
    EXPECT_EQ(label->getNumberOfRunningActions(), 2);
    EXPECT_FLOAT_EQ(label->getScaleX(), 1.2f);
    ASSERT_NE(hud->getWarningParticle(), nullptr);
    EXPECT_EQ(hud->getWarningParticle()->getParent(), hud.get());
    step(0.05f, 3);
    EXPECT_NE(label->getRotation(), 0.f);  // wobbling

    // Stopping the actions alone would leave the label frozen at whatever size and angle it had
    // reached, so scale and rotation must also return to rest and the particle must go.
    hud->setStep(0);
    EXPECT_EQ(label->getString(), "0");
    EXPECT_EQ(label->getNumberOfRunningActions(), 0);
    EXPECT_FLOAT_EQ(label->getScaleX(), 1.f);
    EXPECT_FLOAT_EQ(label->getRotation(), 0.f);
    EXPECT_EQ(hud->getWarningParticle(), nullptr);
}

// The pulse and the particle are separate: a challenge at 3 moves still pulses but has no
// particle. In the story the win flag must be set before setStep, which then starts no action.
TEST_F(HudDisplayTest, NoWarningInAChallengeAndNoPulseOnceTheWinBegins) {
    auto challenge = makeHud(Game_Type_Challenge, 6, 7);
    ASSERT_TRUE(challenge);
    challenge->setStep(3);
    EXPECT_EQ(challenge->getWarningParticle(), nullptr);
    EXPECT_GT(challenge->getStepLabel()->getNumberOfRunningActions(), 0);
    challenge->removeFromParent();

    auto story = makeHud(Game_Type_Story, 6, 7);
    story->setIsInWinLogic(true);
    story->setStep(3);
    EXPECT_EQ(story->getStepLabel()->getNumberOfRunningActions(), 0);
}

// Offsets are chosen by the number of targets. Two counters sit 35 to the left and right of the
// centre, three form a triangle with the single one below, and five have no layout of their own,
// so they all stay on the centre.
TEST_F(HudDisplayTest, TargetCountersArePlacedRoundTheBoxCentre) {
    const float d = 35;
    const std::vector<std::vector<engine::Vec2>> expected = {
        {{0, 0}},
        {{-d, 0}, {d, 0}},
        {{-d, d}, {d, d}, {0, -d}},
        {{-d, d}, {d, d}, {-d, -d}, {d, -d}},
        {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
    };
    for (const auto& offsets : expected) {
        SCOPED_TRACE(offsets.size());
        std::vector<_SingelTarget> targets;
        // Target ids start at 1, so the counter at index i must carry id i + 1, which shows that
        // the order is kept.
        for (std::size_t i = 0; i < offsets.size(); ++i)
            targets.push_back({static_cast<int>(i + 1), 5});
        auto hud = makeHud(Game_Type_Story, 6, 20, targets);
        ASSERT_TRUE(hud);
        ASSERT_EQ(hud->getTargetNodes().size(), offsets.size());
        const engine::Size box = hud->getItemBox()->getContentSize();
        for (std::size_t i = 0; i < offsets.size(); ++i) {
            BoardTargetCounter* t = hud->getTargetNodes()[i];
            EXPECT_EQ(t->getParent(), hud->getItemBox());
            EXPECT_EQ(t->getTargetId(), static_cast<int>(i + 1));
            // Positions are relative to the item box because the counters are its children, so the
            // centre is half of the box's size and not a scene position.
            EXPECT_EQ(t->getPosition(), engine::Vec2(box.width / 2, box.height / 2) + offsets[i]);
        }
        hud->removeFromParent();
    }
}

// The panel that belongs to the mode is kept and the story panel is absent in the other modes, so
// code that uses the moves label or the clock label must expect null where the mode lacks it.
TEST_F(HudDisplayTest, EachModeKeepsItsOwnTopPanel) {
    struct Case {
        Game_Type mode;
        const char* top;
        bool moves, clock;
    };
    const Case cases[] = {{Game_Type_Story, "StoryTop", true, false},
                          {Game_Type_Challenge, "ChallengeTop", true, false},
                          {Game_Type_Time, "NoBrainTop", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.top);
        auto hud = makeHud(c.mode, 6);
        ASSERT_TRUE(hud);
        ASSERT_NE(hud->getTop(), nullptr);
        EXPECT_EQ(hud->getTop()->getName(), c.top);
        EXPECT_EQ(hud->getTop()->getParent()->getChildByName("StoryTop") != nullptr,
                  c.mode == Game_Type_Story);
        EXPECT_EQ(hud->getStepLabel() != nullptr, c.moves);
        EXPECT_EQ(hud->getClockLabel() != nullptr, c.clock);
        EXPECT_EQ(hud->getTop()->getPosition(), engine::Vec2(320, 960));
        EXPECT_EQ(mData::m_CurMode, static_cast<int>(c.mode));
        // The free area starts at 150 and ends 170 below the top panel's position: 960 - 170 - 150
        // = 640 high, reaching up to 790.
        const engine::Rect centre = hud->getCenterRect();
        EXPECT_FLOAT_EQ(centre.origin.y, 150);
        EXPECT_FLOAT_EQ(centre.size.height, 960 - 170 - 150);
        hud->removeFromParent();
    }
}

// The slots still exist in this mode, so loops over them need no null check; they are hidden and
// also closed to touch.
TEST_F(HudDisplayTest, TimedModeHidesTheBoosterSlots) {
    auto hud = makeHud(Game_Type_Time, 400);
    ASSERT_TRUE(hud);
    for (int i = 0; i < mGameUI::kSlots; ++i) {
        EXPECT_FALSE(hud->getSlot(i)->isVisible());
        EXPECT_FALSE(hud->getSlot(i)->isTouchEnabled());
    }
    EXPECT_TRUE(hud->getBottom()->getChildByName("decoration")->isVisible());
}

// Level 0 keeps the button as a node but hides it and refuses touches, so getPauseButton can be
// used without a special case for that level.
TEST_F(HudDisplayTest, TheTutorialLevelHasNoPauseButton) {
    auto tutorial = makeHud(Game_Type_Story, 0);
    ASSERT_NE(tutorial->getPauseButton(), nullptr);
    EXPECT_FALSE(tutorial->getPauseButton()->isVisible());
    EXPECT_FALSE(tutorial->getPauseButton()->isTouchable());
    tutorial->removeFromParent();
    auto other = makeHud(Game_Type_Story, 6);
    EXPECT_TRUE(other->getPauseButton()->isVisible());
}

// The test still holds the display after taking it out, so the instance pointer is cleared by
// leaving the scene and does not wait for destruction.
TEST_F(HudDisplayTest, TheInstanceLivesWhileTheDisplayIsInTheScene) {
    auto hud = makeHud(Game_Type_Story, 6);
    EXPECT_EQ(mGameUI::getInstance(), hud.get());
    hud->removeFromParent();
    EXPECT_EQ(mGameUI::getInstance(), nullptr);
}

}  // namespace
