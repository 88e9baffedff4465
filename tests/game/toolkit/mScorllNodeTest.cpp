/*
 * Checks a scrolling container: how it registers for touches, pins and sizes its content, limits a
 * drag and slides back on release. Pages are children of an inner node, the content, which
 * initScorllNode sizes from them and pins to a corner by the alignment mode. A drag moves the
 * content and leaves the pages where they are inside it, while trans shifts the pages and leaves
 * the content. The tests inject touches through the dispatcher and read the content's position, so
 * the scroller has to be in the scene first. The size rule is also tested directly through
 * mNode::autoFixSize.
 */
#include "toolkit/mScorllNode.h"

#include "ToolkitTestSupport.h"
#include "engine/actions/TransformActions.h"
#include "toolkit/mNode.h"

namespace {

using toolkittest::Probe;

class mScorllNodeTest : public toolkittest::ToolkitTest {
protected:
    // The world map's container over the whole screen, holding one page of the height.
    mScorllNode* mapScroller(float pageHeight, bool canOutCanBack = false,
                             engine::Rect clip = engine::Rect(0, 0, 640, 960)) {
        auto scroller = mScorllNode::create();
        EXPECT_TRUE(scroller);
        scroller->setAlinesMode(mScorllNode::ALINES_LEFT_BOTTOM);
        scroller->setCanOutCanBack(canOutCanBack);
        scroller->setScorllRect(engine::Rect(0, 0, 640, 960));
        scroller->setClipRect(clip);
        scene->addChild(scroller.get());
        page = engine::Node::create();
        page->setContentSize(engine::Size(640, pageHeight));
        // The page has to be in before initScorllNode, which takes the content's size from its
        // children: a page 1920 high gives 640 x 1920.
        scroller->addChildToScorll(page.get());
        scroller->initScorllNode();
        // The local reference ends here and the scene keeps the scroller, so the raw pointer is
        // meant for use while it stays there.
        return scroller.get();
    }
    // Leaves the finger down, so a test can read the position in mid-drag; release() must follow
    // with the same touch id to end it. The two moves are absolute points: from (320, 480) by (0,
    // -300) they go to y 330 and then 180.
    static void drag(engine::Vec2 from, engine::Vec2 by) {
        dispatcher().touchBegan(7, from);
        dispatcher().touchMoved(7, from + by * 0.5f);
        dispatcher().touchMoved(7, from + by);
    }
    static void release(engine::Vec2 at) { dispatcher().touchEnded(7, at); }
    engine::RefPtr<engine::Node> page;
};

TEST_F(mScorllNodeTest, RegistersAtMinus128WithoutSwallowingWhileInTheScene) {
    mScorllNode* scroller = mapScroller(1920);
    EXPECT_TRUE(dispatcher().isRegistered(scroller));
    // At -127 this probe is asked after the scroller's -128, so hearing the tap shows that the
    // scroller did not swallow it.
    Probe* after = probeAt(-127);
    tap(engine::Vec2(100, 100));
    EXPECT_EQ(after->began, 1);
    scroller->removeFromParent();
    EXPECT_FALSE(dispatcher().isRegistered(scroller));
}

TEST_F(mScorllNodeTest, InitPinsTheContentByItsAlignmentAndSizesItFromItsChildren) {
    mScorllNode* scroller = mapScroller(1920);
    engine::Node* content = scroller->getMoveNode();
    EXPECT_EQ(content->getContentSize(), engine::Size(640, 1920));
    EXPECT_EQ(content->getAnchorPoint(), engine::Vec2(0, 0));
    EXPECT_EQ(content->getPosition(), engine::Vec2(0, 0));

    struct Pin {
        int mode;
        engine::Vec2 anchor, at;
    };
    // The position is the anchor times the 640 x 960 area, so content and area share a corner:
    // anchor (1, 1) lands on (640, 960). Mode 9 pins to the top left just as mode 0 does.
    for (const Pin& p : {Pin{0, {0, 1}, {0, 960}}, Pin{2, {1, 1}, {640, 960}},
                         Pin{3, {1, 0}, {640, 0}}, Pin{9, {0, 1}, {0, 960}}}) {
        scroller->setAlinesMode(p.mode);
        scroller->initScorllNode();
        EXPECT_EQ(content->getAnchorPoint(), p.anchor) << "mode " << p.mode;
        EXPECT_EQ(content->getPosition(), p.at) << "mode " << p.mode;
    }
}

struct DragCase {
    const char* name;
    float contentHeight;
    bool canOutCanBack;
    engine::Vec2 by;
    // Where the content stands with the finger still down. It differs from yAfterRelease only when
    // the content was let out of its limits and has to slide back.
    float yAfterDrag;
    float yAfterRelease;
};

class mScorllNodeClampTest : public mScorllNodeTest,
                             public ::testing::WithParamInterface<DragCase> {};

TEST_P(mScorllNodeClampTest, ClampsTheDragAndSlidesBackOnRelease) {
    const DragCase& c = GetParam();
    mScorllNode* scroller = mapScroller(c.contentHeight, c.canOutCanBack);
    engine::Node* content = scroller->getMoveNode();
    const engine::Vec2 from(320, 480);
    drag(from, c.by);
    EXPECT_TRUE(scroller->isDragging());
    EXPECT_FLOAT_EQ(content->getPositionX(), 0);  // horizontal dragging is off
    EXPECT_FLOAT_EQ(content->getPositionY(), c.yAfterDrag);
    release(from + c.by);
    EXPECT_FALSE(scroller->isDragging());
    // The table itself tells whether a slide is due: a release inside the limits must start no
    // action at all.
    const bool slides = c.yAfterRelease != c.yAfterDrag;
    EXPECT_EQ(content->getNumberOfRunningActions(), slides ? 1 : 0);
    step(0.1f);
    if (slides) {
        // The slide takes 0.2 seconds at constant speed, so after 0.1 it is at the midpoint: from
        // -1200 to -960 it passes -1080.
        EXPECT_FLOAT_EQ(content->getPositionY(), (c.yAfterDrag + c.yAfterRelease) / 2);
    }
    step(0.1f);
    EXPECT_FLOAT_EQ(content->getPositionY(), c.yAfterRelease);
}

// For content 1920 high y may run from 960 - 1920 = -960, its top at the screen's top, up to 0,
// its bottom at the screen's bottom. Content 500 high cannot fill the screen and has one resting
// place, 960 - 500 = 460, so a clamped drag puts it there in either direction. With free dragging
// these limits apply only after the release.
INSTANTIATE_TEST_SUITE_P(WorldMap, mScorllNodeClampTest,
                         ::testing::Values(
                             // Clamped, as on the world map: the content always covers the screen.
                             DragCase{"upPastTheBottom", 1920, false, {0, 150}, 0, 0},
                             DragCase{"downWithin", 1920, false, {0, -300}, -300, -300},
                             DragCase{"downPastTheTop", 1920, false, {0, -1500}, -960, -960},
                             DragCase{"sidewaysOnly", 1920, false, {200, 0}, 0, 0},
                             DragCase{"shortContentToTheTop", 500, false, {0, -50}, 460, 460},
                             DragCase{"shortContentUp", 500, false, {0, 100}, 460, 460},
                             // Free dragging, then the slide back.
                             DragCase{"freeUpSlidesDown", 1920, true, {0, 200}, 200, 0},
                             DragCase{"freeDownSlidesUp", 1920, true, {0, -1200}, -1200, -960},
                             DragCase{"freeShortSlidesToTheTop", 500, true, {0, -100}, -100, 460}),
                         [](const ::testing::TestParamInfo<DragCase>& info) {
                             return info.param.name;
                         });

TEST_F(mScorllNodeTest, AReleaseWithTheContentInPlaceLeavesItsActionsAlone) {
    mScorllNode* scroller = mapScroller(1920);
    engine::Node* content = scroller->getMoveNode();
    // A long action that serves as a marker. If the release stopped the content's actions the
    // count would fall to 0, and if it started a needless slide it would rise to 2.
    content->runAction(engine::DelayTime::create(5).get());
    drag(engine::Vec2(320, 480), engine::Vec2(0, -100));
    release(engine::Vec2(320, 380));
    EXPECT_EQ(content->getNumberOfRunningActions(), 1);
    // Longer than the 0.2 seconds of a slide, so one would have run its course by now.
    step(0.3f);
    EXPECT_EQ(content->getNumberOfRunningActions(), 1);
}

TEST_F(mScorllNodeTest, ATouchOutsideTheStencilIsClaimedButDragsNothing) {
    // Only the lower half of the screen is in the clip rectangle, so the touch at y 700 starts
    // outside it while still on the screen.
    mScorllNode* scroller = mapScroller(1920, false, engine::Rect(0, 0, 640, 480));
    Probe* after = probeAt(-127);
    engine::Node* content = scroller->getMoveNode();
    const engine::Vec2 before = content->getPosition();
    drag(engine::Vec2(320, 700), engine::Vec2(0, -200));
    EXPECT_FALSE(scroller->isDragging());
    EXPECT_EQ(content->getPosition(), before);
    release(engine::Vec2(320, 500));
    EXPECT_EQ(content->getNumberOfRunningActions(), 0);
    EXPECT_EQ(after->began, 1);  // not swallowed: the next handler still hears it
    EXPECT_TRUE(logged("scorll"));

    // The stencil's own edge still starts a drag.
    drag(engine::Vec2(320, 480), engine::Vec2(0, -200));
    // The touch at y 480 lies exactly on the upper edge of the clip rectangle, which counts as
    // inside.
    EXPECT_TRUE(scroller->isDragging());
    EXPECT_FLOAT_EQ(content->getPositionY(), before.y - 200);
}

TEST_F(mScorllNodeTest, TransMovesThePagesNotTheContentUntilItIsResized) {
    mScorllNode* scroller = mapScroller(960);
    auto second = engine::Node::create();
    second->setContentSize(engine::Size(640, 960));
    second->setPosition(0, 960);
    scroller->addChildToScorll(second.get());
    // Adding a page does not bring the size up to date here; this call does. The second page
    // starts at 960 and is 960 high, so the content becomes 1920 high.
    scroller->updateScorllNode();
    engine::Node* content = scroller->getMoveNode();
    ASSERT_EQ(content->getContentSize(), engine::Size(640, 1920));

    // Each page moves up by 100, but the content keeps its old size until the next update, when
    // the upper page's top is at 1060 + 960 = 2020.
    scroller->trans(0, 100);
    EXPECT_EQ(page->getPosition(), engine::Vec2(0, 100));
    EXPECT_EQ(second->getPosition(), engine::Vec2(0, 1060));
    EXPECT_EQ(content->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(content->getContentSize(), engine::Size(640, 1920));
    scroller->updateScorllNode();
    EXPECT_EQ(content->getContentSize(), engine::Size(640, 2020));
}

TEST_F(mScorllNodeTest, AutoFixSizeCountsOnlyWhatLiesRightOfAndAboveTheOrigin) {
    auto holder = engine::Node::create();
    holder->setContentSize(engine::Size(5, 5));
    mNode::autoFixSize(holder.get());
    EXPECT_EQ(holder->getContentSize(), engine::Size(5, 5));  // never had children

    auto below = engine::Node::create();
    below->setContentSize(engine::Size(300, 200));
    below->setPosition(-100, -50);
    holder->addChild(below.get());
    mNode::autoFixSize(holder.get());
    // Only the part beyond the origin counts: -100 + 300 = 200 wide and -50 + 200 = 150 high, not
    // the child's full 300 x 200.
    EXPECT_EQ(holder->getContentSize(), engine::Size(200, 150));

    // Now both far edges are negative, -400 + 300 and -300 + 200, each -100. The size stops at 0
    // instead of going below, and it does not keep the earlier 200 x 150 as a holder without
    // children would.
    below->setPosition(-400, -300);
    mNode::autoFixSize(holder.get());
    EXPECT_EQ(holder->getContentSize(), engine::Size(0, 0));
}

}  // namespace
