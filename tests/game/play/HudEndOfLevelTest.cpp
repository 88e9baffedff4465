// The display's per-frame step at the end of a level: which end menu each mode opens from
// the board's flags, that it opens once, the stars, and the timed clock.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "PlayTestSupport.h"
#include "board/mMapBase.h"
#include "core/Goods.h"
#include "engine/text/LabelBMFont.h"

namespace {

using playtest::PlayTest;

// Sets the flags a level ends with, ticks the display and checks which menu it asked for, using
// the fixture's list of opened menus with their name, score and stars. Setting a flag opens
// nothing by itself; the next tick reads the flags and decides. Once a menu is open, the display's
// own show-over flags keep later ticks from opening it again. The last test removes the recording
// opener to see the panels that appear by default.
class HudEndOfLevelTest : public PlayTest {};

// Each mode reads the flags differently. In the story a win outranks running out of moves, and
// without a win the sixth slot decides between the offer and the lose menu. A challenge ends only
// on the step-over flag, and the timed mode needs the win flag and a finished clock together.
TEST_F(HudEndOfLevelTest, EveryModeAndFlagCombinationOpensTheRightMenuOnce) {
    struct Case {
        Game_Type mode;
        int level;  // level 6 has the extra-moves booster in its sixth slot, level 0 none
        bool win, stepOver, clockOut;
        const char* menu;  // null: nothing opens
    };
    const Case cases[] = {
        {Game_Type_Story, 6, false, false, false, nullptr},
        {Game_Type_Story, 6, true, false, false, "MenuStoryWin"},
        {Game_Type_Story, 6, false, true, false, "MenuStepOver"},
        {Game_Type_Story, 0, false, true, false, "MenuStoryLose"},
        {Game_Type_Story, 6, true, true, false, "MenuStoryWin"},  // a win on the last move
        {Game_Type_Story, 0, true, true, false, "MenuStoryWin"},
        {Game_Type_Challenge, 6, false, false, false, nullptr},
        {Game_Type_Challenge, 6, false, true, false, "MenuChallengeWin"},
        {Game_Type_Challenge, 6, true, false, false, nullptr},
        {Game_Type_Challenge, 6, true, true, false, "MenuChallengeWin"},
        {Game_Type_Time, 400, false, false, false, nullptr},
        {Game_Type_Time, 400, true, false, false, nullptr},  // only once the clock is out
        {Game_Type_Time, 400, false, true, true, nullptr},   // the board still plays its end
        {Game_Type_Time, 400, true, false, true, "MenuNoBrainOver"},
        {Game_Type_Time, 400, true, true, true, "MenuNoBrainOver"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "mode " << c.mode << " level " << c.level << " win " << c.win
                     << " stepOver " << c.stepOver << " clock out " << c.clockOut);
        // The list is shared by all rows, so a menu left from the previous row would be counted in
        // this one.
        menus.opened.clear();
        auto hud = makeHud(c.mode, c.level);
        ASSERT_TRUE(hud);
        hud->setScore(1234);
        // A single tick longer than the hundred seconds runs the clock out. The flags are set
        // afterwards, so the following ticks see exactly the row's values.
        if (c.clockOut) hud->tick(100.5f);
        hud->setWin(c.win);
        hud->setStepOver(c.stepOver);
        // Several ticks are made so that a menu opened on each tick would show up as more than one
        // entry.
        for (int i = 0; i < 5; ++i) hud->tick(1 / 60.f);
        if (!c.menu) {
            EXPECT_TRUE(menus.opened.empty());
        } else {
            ASSERT_EQ(menus.opened.size(), 1u);
            EXPECT_EQ(menus.opened[0].name, c.menu);
            // The score is compared only for the win and result menus; the story's offer and lose
            // rows leave it out.
            if (c.mode != Game_Type_Story || c.win) {
                EXPECT_EQ(menus.opened[0].score, 1234);
            }
        }
        hud->removeFromParent();
    }
}

// Two flags work together here: step-over says the moves are gone, and Step_ShowOver says the
// offer is open. While the second is set, a tick returns to neither the win check nor the count
// labels.
TEST_F(HudEndOfLevelTest, TheOfferHoldsTheStoryStepUntilTheExtraMovesAreTaken) {
    auto hud = makeHud(Game_Type_Story, 6);
    hud->setStepOver(true);
    hud->tick(1 / 60.f);
    ASSERT_EQ(menus.opened.size(), 1u);
    EXPECT_TRUE(hud->getStep_ShowOver());

    // While the offer is open a win is not looked at and counts are not refreshed.
    mData::m_zPropNum[0] = 42;
    hud->setWin(true);
    hud->tick(1 / 60.f);
    EXPECT_EQ(menus.opened.size(), 1u);
    auto* count = dynamic_cast<engine::LabelBMFont*>(hud->getSlot(0)->getChildByName("PropNum"));
    ASSERT_NE(count, nullptr);
    EXPECT_NE(count->getString(), "x42");

    // The booster is taken: play goes on, and the later win opens the win screen once.
    hud->setStepOver(false);
    // Both flags have to be cleared: the step-over flag so that the offer does not open again, and
    // this one so that ticks go on. The win set during the offer is still pending, so the very
    // next tick opens the win screen.
    hud->setStep_ShowOver(false);
    hud->tick(1 / 60.f);
    hud->setStepOver(true);  // and a later out-of-moves flag changes nothing
    hud->tick(1 / 60.f);
    ASSERT_EQ(menus.opened.size(), 2u);
    EXPECT_EQ(menus.opened[1].name, "MenuStoryWin");
    EXPECT_TRUE(hud->getShowOver());
}

// A score of 2400 lies exactly on the second threshold, so the win is worth two stars. The board
// host must receive that number once, as the pair {0, 2}, although the display is ticked twice.
TEST_F(HudEndOfLevelTest, AStoryWinReportsItsStars) {
    struct Host : BoardHost {
        void complateByTye(int type, int value) override { events.emplace_back(type, value); }
        std::vector<std::pair<int, int>> events;
    } host;
    setBoardHost(&host);
    auto hud = makeHud(Game_Type_Story, 6);
    hud->setScore(2400);
    hud->setWin(true);
    hud->tick(1 / 60.f);
    hud->tick(1 / 60.f);
    // The host is a local object, so it is unregistered before the first assertion that could
    // leave the test early and leave a dangling pointer behind.
    setBoardHost(nullptr);
    ASSERT_EQ(menus.opened.size(), 1u);
    EXPECT_EQ(menus.opened[0].star, 2u);
    EXPECT_EQ(host.events, (std::vector<std::pair<int, int>>{{0, 2}}));
}

// Goods are taken from the queue by the tick even when the end menu is already open. The first
// tick adds the 300 jewels and empties the entry, so the second adds nothing.
TEST_F(HudEndOfLevelTest, PendingGoodsArriveOnceEvenAfterTheLevelHasEnded) {
    auto hud = makeHud(Game_Type_Story, 6);
    hud->setWin(true);
    hud->tick(1 / 60.f);
    ASSERT_TRUE(hud->getShowOver());
    // The balance is global and need not start at zero, so the gain is measured against the value
    // before the push.
    const int jewels = mData::m_Jewel;
    g_payCode.push(GOODS_JEWEL);
    hud->tick(1 / 60.f);
    hud->tick(1 / 60.f);
    EXPECT_EQ(mData::m_Jewel, jewels + 300);
}

// The challenge uses up the step-over flag when it opens its result, and from then on only the
// show-over flag tells that the level has ended.
TEST_F(HudEndOfLevelTest, ChallengeResultClearsStepOver) {
    auto hud = makeHud(Game_Type_Challenge, 6);
    hud->setStepOver(true);
    hud->tick(1 / 60.f);
    EXPECT_FALSE(hud->getStepOver());
    EXPECT_TRUE(hud->getShowOver());
}

// Thresholds are inclusive: 1399 gives no star and 1400 gives one, 3599 gives two and 3600 three.
// A story level that is not won earns none even at 99999, while a challenge earns them from the
// score alone.
TEST_F(HudEndOfLevelTest, StarsFromTheLevelsThresholds) {
    // Level 6: stars at 1400, 2400, 3600; challenge boxes at 4500, 9000, 14000.
    struct Case {
        Game_Type mode;
        bool win;
        int score;
        unsigned stars;
    };
    const Case cases[] = {
        {Game_Type_Story, false, 99999, 0},    {Game_Type_Story, true, 1399, 0},
        {Game_Type_Story, true, 1400, 1},      {Game_Type_Story, true, 2400, 2},
        {Game_Type_Story, true, 3599, 2},      {Game_Type_Story, true, 3600, 3},
        {Game_Type_Challenge, false, 9000, 2}, {Game_Type_Challenge, false, 14000, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.score);
        auto hud = makeHud(c.mode, 6);
        hud->setWin(c.win);
        hud->setScore(c.score);
        EXPECT_EQ(hud->getStar(), c.stars);
        // The lost story row is left out here, so nothing is said about its thresholds.
        if (c.win || c.mode != Game_Type_Story) {
            const std::vector<int> split = c.mode == Game_Type_Story
                                               ? std::vector<int>{1400, 2400, 3600}
                                               : std::vector<int>{4500, 9000, 14000};
            EXPECT_EQ(hud->getStarSplit(), split);
        }
        hud->removeFromParent();
    }
}

// The display is assembled by hand because this test needs a real board behind it: when the clock
// runs out, the win is set on that board.
TEST_F(HudEndOfLevelTest, TheTimedClockRunsOutAfterAHundredSeconds) {
    auto board = mMapBase::create();
    ASSERT_TRUE(board);
    mData::m_CurSelLevel = 400;
    auto hud = mGameUI::createByType(Game_Type_Time);
    hud->setMap(board.get());
    hud->make();
    hud->setData({}, 0, {});
    layer->addChild(hud.get(), 2);
    ASSERT_NE(hud->getClockIcon(), nullptr);
    const engine::Vec2 start = hud->getClockIconStart();

    // 99 * 60 + 30 ticks make 99.5 seconds. The 31 ticks after that bring the total to 6001, one
    // past the hundred seconds, so rounding in the summed frame times cannot leave the clock just
    // short.
    for (int i = 0; i < 99 * 60 + 30; ++i) hud->tick(1 / 60.f);
    EXPECT_EQ(hud->getClockLabel()->getString(), "0");  // half a second left shows 0
    EXPECT_FALSE(board->isWin());
    for (int i = 0; i < 31; ++i) hud->tick(1 / 60.f);
    EXPECT_FLOAT_EQ(hud->getClockLeft(), 0);
    EXPECT_TRUE(board->isWin());
    // The icon moves 3.7 to the left per second, 370 over the whole time. The remaining time stops
    // at 0, but the icon also takes the one extra tick, which is the 3.7 / 60 term.
    EXPECT_NEAR(hud->getClockIcon()->getPositionX(), start.x - 370 - 3.7f / 60, 0.05f);
    EXPECT_FLOAT_EQ(hud->getClockIcon()->getPositionY(), start.y);
    EXPECT_TRUE(menus.opened.empty());  // the board's end sequence comes first

    // The display's win flag is separate from the board's. The clock has set only the board's, and
    // the menu waits for this one.
    hud->setWin(true);
    hud->tick(1 / 60.f);
    ASSERT_EQ(menus.opened.size(), 1u);
    EXPECT_EQ(hud->getClockIcon()->getNumberOfRunningActions(), 0);
}

// Without a recording opener the panels become real nodes. The win panel is a child of the layer
// at order 999, beside the display, while the lose panel is a child of the display itself at order
// 99, so it goes away together with the display.
TEST_F(HudEndOfLevelTest, TheDefaultOpenerShowsAResultPanelWhereTheMenuBelongs) {
    setEndMenus(nullptr);
    auto win = makeHud(Game_Type_Story, 6);
    win->setWin(true);
    win->tick(1 / 60.f);
    EXPECT_NE(logText.find("level end: Level won"), std::string::npos);
    bool onLayer = false;
    for (const auto& child : layer->getChildren())
        onLayer = onLayer || child->getLocalZOrder() == 999;
    EXPECT_TRUE(onLayer);
    win->removeFromParent();

    auto lose = makeHud(Game_Type_Story, 0);
    lose->setStepOver(true);
    lose->tick(1 / 60.f);
    bool onHud = false;
    for (const auto& child : lose->getChildren()) onHud = onHud || child->getLocalZOrder() == 99;
    EXPECT_TRUE(onHud);
}

}  // namespace
