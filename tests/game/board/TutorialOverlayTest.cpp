// One tutorial step on the screen: where its holes, touch areas and finger points lie for a
// board that is moved and scaled, which event completes it, and where its touches go.
#include <gtest/gtest.h>

#include "TutorialTestSupport.h"
#include "board/mMapProps.h"
#include "board/mMapTouchControl.h"

namespace {

using engine::Vec2;

class TutorialOverlayTest : public StoryScriptTest {
protected:
    // Fixture level 950 (7 by 7 cells of 68) at (100, 200), half size, dialogue seen.
    void SetUp() override {
        StoryScriptTest::SetUp();
        ASSERT_TRUE(play(950, true));
        for (int i = 0; i < 600 && !board->isStable; ++i) frames();
        ASSERT_TRUE(board->isStable);
        board->setPosition(100, 200);
        board->setScale(0.5f);
    }
    engine::RefPtr<mMapHelpNode> step(const std::string& script) {
        return mMapHelp::makeHelpByString(script, board.get());
    }
};

TEST_F(TutorialOverlayTest, HolesSitInsideTheirCellsAndTouchAreasCoverThem) {
    auto s = step("d{t:a;p:up}m{a:n;b:10,20,30,40;c:3,2}t{a:n;b:n;c:3,2}g{click}s{x}");
    ASSERT_TRUE(s);
    // Cell (3,2) of a 7-row board: board area from (204, 272), 68 by 68.
    ASSERT_EQ(s->maskRects.size(), 4u);
    EXPECT_EQ(s->maskRects[0], Vec2(10, 20));
    EXPECT_EQ(s->maskRects[1], Vec2(30, 40));
    EXPECT_EQ(s->maskRects[2], Vec2(100 + 205 * 0.5f, 200 + 273 * 0.5f));
    EXPECT_EQ(s->maskRects[3], Vec2(33, 33));
    ASSERT_EQ(s->boardRects.size(), 2u);
    EXPECT_EQ(s->boardRects[0], Vec2(100 + 204 * 0.5f, 200 + 272 * 0.5f));
    EXPECT_EQ(s->boardRects[1], Vec2(34, 34));
    EXPECT_TRUE(s->passRects.empty());
    // Finger: the centre of the cell, one point, so it taps.
    ASSERT_EQ(s->fingerPoints.size(), 1u);
    EXPECT_EQ(s->fingerPoints[0], Vec2(100 + 238 * 0.5f, 200 + 306 * 0.5f));
    ASSERT_TRUE(s->finger);
    EXPECT_EQ(s->finger->getPosition(), s->fingerPoints[0]);
    EXPECT_EQ(s->finger->getAnchorPoint(), Vec2(0, 1));
    // The box pops from a tenth of its size at the upper place.
    ASSERT_NE(s->getDialogBox(), nullptr);
    EXPECT_EQ(s->dialogPos, Vec2(320, 680));
    EXPECT_FLOAT_EQ(s->getDialogBox()->getScale(), 0.1f);
    EXPECT_TRUE(logged("size 600.000000,190.000000"));
}

TEST_F(TutorialOverlayTest, TheFingerWalksBetweenTheFirstTwoPointsOnly) {
    auto s = step("d{t:a;p:mid}m{a:n}t{a:n;b:n;c:1,1+2,1+3,1}g{click}s{x}");
    scene->addChild(s.get(), mMapHelp::kStepZ);
    ASSERT_EQ(s->fingerPoints.size(), 3u);
    const Vec2 from = s->fingerPoints[0], to = s->fingerPoints[1];
    frames(60);  // 0.5 s wait, then 0.5 s on the way
    EXPECT_NEAR(s->finger->getPosition().x, to.x, 0.5f);
    frames(60);
    EXPECT_NEAR(s->finger->getPosition().x, from.x, 0.5f);
    EXPECT_EQ(s->dialogPos, Vec2(320, 480));
    // No points, no finger; an unknown word leaves the box at (0, 0).
    auto bare = step("d{t:a;p:side}m{a:n}t{a:n}g{click}s{x}");
    EXPECT_FALSE(bare->finger);
    EXPECT_EQ(bare->dialogPos, Vec2(0, 0));
}

struct EventCase {
    const char* target;
    int event;  // 0 del, 1 freeze, 2 change, 3 add, 4 hurt, 5 click, 6 booster
    Vec2 cell;
    bool done;
};

TEST_F(TutorialOverlayTest, EachKindCompletesOnlyOnItsOwnEvent) {
    const EventCase cases[] = {
        {"del:3,5", 0, {3, 5}, true},    {"del:3,5", 0, {5, 3}, false},
        {"del:3,5", 1, {3, 5}, false},   {"freeze:2,2", 1, {2, 2}, true},
        {"change:4,0", 2, {4, 0}, true}, {"change:4,0", 0, {4, 0}, false},
        {"add:1,6", 3, {1, 6}, true},    {"add:1,6", 3, {1, 5}, false},
        {"hurt", 4, {}, true},           {"hurt", 5, {}, false},
        {"click:9,9", 5, {}, true},      {"clickitem", 6, {}, true},
        {"clickitem", 5, {}, false},     {"delete:3,5", 0, {3, 5}, true},
    };
    for (const EventCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.target << " event " << c.event);
        auto s = step(std::string("d{t:a;p:up}m{a:n}t{a:n}g{") + c.target + "}s{x}");
        switch (c.event) {
            case 0:
                s->onDelItem(c.cell);
                break;
            case 1:
                s->onFreezeItem(c.cell);
                break;
            case 2:
                s->onChangeItem(c.cell);
                break;
            case 3:
                s->onItemAdd(c.cell);
                break;
            case 4:
                s->onBossHurt();
                break;
            case 5:
                s->onClick();
                break;
            default:
                s->onClickItem();
                break;
        }
        EXPECT_EQ(s->isDone, c.done);
    }
}

TEST_F(TutorialOverlayTest, TheDriverPassesTheBoardsEventsToItsStep) {
    mMapHelp* driver = board->help;
    ASSERT_NE(driver, nullptr);
    driver->helpNode = step("d{t:a;p:up}m{a:n}t{a:n}g{del:3,5}s{x}");
    driver->onDelItem(Vec2(3, 4));
    EXPECT_FALSE(driver->helpNode->isDone);
    driver->onDelItem(Vec2(3, 5));
    EXPECT_TRUE(driver->helpNode->isDone);
    driver->onDelItem(Vec2(3, 5));  // a second one changes nothing
    EXPECT_TRUE(driver->helpNode->isDone);
    driver->check();
    EXPECT_EQ(driver->helpNode, nullptr);
    EXPECT_TRUE(driver->isReady);
    // Without a step the events are only noted.
    driver->onBossHurt();
    driver->onClickItem();
    ASSERT_GE(driver->getEvents().size(), 5u);
    EXPECT_EQ(driver->getEvents().back().kind, 5);
}

TEST_F(TutorialOverlayTest, AMoveReachesTheBoardOnlyOverAnAllowedCell) {
    board->setPosition(0, 0);
    board->setScale(1);
    auto s = step("d{t:a;p:up}m{a:n}t{a:n;b:n;c:3,2+3,3}g{del:3,3}s{x}");
    // A drag from (3,2) across the wall of the step to (4,2): only the allowed cells move.
    engine::Touch touch(1, cellOnScreen(3, 2));
    EXPECT_TRUE(s->mTouchBegan(&touch));
    EXPECT_EQ(board->getSelItem(), board->getItemByPos(Vec2(3, 2)));
    touch.moveTo(cellOnScreen(4, 2));
    s->mTouchMoved(&touch);
    EXPECT_FALSE(board->isSwapping);
    EXPECT_EQ(board->getSelItem(), board->getItemByPos(Vec2(3, 2)));
    touch.moveTo(cellOnScreen(3, 3));
    s->mTouchMoved(&touch);
    EXPECT_TRUE(board->isSwapping);
}

TEST_F(TutorialOverlayTest, AnOpenBoosterPickerTakesTheTouchOnAnAllowedCell) {
    board->setPosition(0, 0);
    board->setScale(1);
    auto bar = mMapProps::create();
    bar->setMap(board.get());
    bar->setmProps({1, 0, 0, 0, 0, 0});
    scene->addChild(bar.get(), 2);
    mData::m_zPropNum[0] = 3;
    bar->showAsk(bar->getSlot(0));
    ASSERT_NE(bar->getPicker(), nullptr);
    auto s = step("d{t:a;p:up}m{a:n}t{a:n;b:n;c:3,2}g{click}s{x}");
    engine::Touch touch(1, cellOnScreen(3, 2));
    EXPECT_TRUE(s->mTouchBegan(&touch));
    // The booster took the piece: the picker closed, the board selected nothing.
    EXPECT_EQ(bar->getPicker(), nullptr);
    EXPECT_EQ(board->getSelItem(), nullptr);
    EXPECT_TRUE(s->isDone);
    bar->removeFromParent();
}

}  // namespace
