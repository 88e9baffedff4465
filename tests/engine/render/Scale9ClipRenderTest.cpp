// 9-slice sprites, clip nodes and progress timers drawn offscreen.
#include "RenderTestSupport.h"
#include "engine/render/ClipNode.h"
#include "engine/render/DrawNode.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Layer.h"

using namespace engine;
using namespace rendertest;

namespace {

// Draws 9-slice sprites, clipped layers and progress timers on the 64 x 64 frame and samples
// points on both sides of each expected edge. Positions given to at() count upwards, while painted
// textures count rows from the top. Most clip tests share dimmedScreen(), which lays plain blue
// under a dimming layer held by the clip node, so a sample's shade tells whether the clip let the
// layer through. Nodes are set up and added to the root before drawFrame(), and samples show the
// state at that call.
class Scale9ClipRenderTest : public RenderTest {};

constexpr Color4B kGray{128, 128, 128, 255};

// 30 x 30: 10 x 10 corners red (top-left), green (top-right), blue (bottom-left), yellow
// (bottom-right); gray edges; white centre.
RefPtr<Texture> nineSliceTexture() {
    return paintedTexture(30, 30, [](int x, int y) {
        // Integer division sorts the pixels into a 3 x 3 grid: x 9 gives column 0, x 10 column 1,
        // x 20 column 2. Row 0 is the top.
        int col = x / 10, row = y / 10;
        if (row == 0 && col == 0) return kRed;
        if (row == 0 && col == 2) return kGreen;
        if (row == 2 && col == 0) return kBlue;
        if (row == 2 && col == 2) return kYellow;
        if (row == 1 && col == 1) return kWhite;
        return kGray;
    });
}

TEST_F(Scale9ClipRenderTest, NineSliceKeepsCornersAndStretchesTheCentre) {
    RefPtr<SpriteFrame> frame =
        SpriteFrame::createWithTexture(nineSliceTexture(), Rect(0, 0, 30, 30));
    // The second rectangle is the stretchable centre, which leaves caps 10 units wide on each side
    // of the 30 x 30 frame.
    RefPtr<Scale9Sprite> box = Scale9Sprite::createWithSpriteFrame(frame, Rect(10, 10, 10, 10));
    ASSERT_TRUE(box);
    box->setAnchorPoint(Vec2(0, 0));
    box->setPosition(2, 2);
    box->setContentSize(Size(60, 40));  // x 2..62, y 2..42
    root->addChild(box);
    drawFrame();
    // Corners stay 10 units: just inside and just outside each one's edge.
    EXPECT_TRUE(near(at(3, 41), kRed));
    EXPECT_TRUE(near(at(11, 41), kRed));
    // The left cap ends at x 2 + 10 = 12, so 11 is still corner and 13 is already the top edge.
    EXPECT_TRUE(near(at(13, 41), kGray));
    // The top caps cover y 32..42, so 33 is corner and 31 is the left edge.
    EXPECT_TRUE(near(at(3, 33), kRed));
    EXPECT_TRUE(near(at(3, 31), kGray));
    EXPECT_TRUE(near(at(61, 41), kGreen));
    EXPECT_TRUE(near(at(3, 3), kBlue));
    EXPECT_TRUE(near(at(61, 3), kYellow));
    // The right caps begin at x 62 - 10 = 52, between this sample and the next.
    EXPECT_TRUE(near(at(53, 3), kYellow));
    EXPECT_TRUE(near(at(51, 3), kGray));
    // The centre fills everything between the caps.
    EXPECT_TRUE(near(at(13, 13), kWhite));
    EXPECT_TRUE(near(at(32, 22), kWhite));
    EXPECT_TRUE(near(at(50, 31), kWhite));
    EXPECT_TRUE(near(at(32, 44), kBlack));
}

TEST_F(Scale9ClipRenderTest, NineSliceSmallerThanItsCapsShrinksThem) {
    RefPtr<SpriteFrame> frame =
        SpriteFrame::createWithTexture(nineSliceTexture(), Rect(0, 0, 30, 30));
    RefPtr<Scale9Sprite> box = Scale9Sprite::createWithSpriteFrame(frame, Rect(10, 10, 10, 10));
    box->setAnchorPoint(Vec2(0, 0));
    box->setPosition(10, 10);
    box->setContentSize(Size(10, 40));  // narrower than the two 10-unit caps
    root->addChild(box);
    drawFrame();
    // The box covers x 10..20, so caps sharing it evenly meet at 15, with one sample on each side.
    // The height of 40 still has room for both caps.
    EXPECT_TRUE(near(at(12, 48), kRed));
    EXPECT_TRUE(near(at(18, 48), kGreen));
    EXPECT_TRUE(near(at(18, 11), kYellow));
    // Two caps kept at full width side by side would reach x 30 and colour this point.
    EXPECT_TRUE(near(at(22, 30), kBlack));
}

// Blue everywhere, and a clip node over it holding a black layer of opacity 200.
RefPtr<ClipNode> dimmedScreen(Node* root, Node* stencil) {
    // The blue goes in first so that the clipped layer draws over it. Both layers fill the frame,
    // so any edge between blue and dimmed blue comes from the stencil.
    root->addChild(LayerColor::create(kBlue, 64, 64));
    RefPtr<ClipNode> clip = ClipNode::create(stencil);
    clip->addChild(LayerColor::create(Color4B{0, 0, 0, 200}, 64, 64));
    root->addChild(clip);
    return clip;
}

// Black at alpha 200 leaves 255 * (255 - 200) / 255 = 55 of the blue.
constexpr Color4B kDimBlue{0, 0, 55, 255};

TEST_F(Scale9ClipRenderTest, InvertedClipShowsThroughItsHoles) {
    // The parent draws nothing itself; the stencil's shape comes from its children. It is handed
    // to the clip node and not added to the root, so its green is not part of the picture.
    RefPtr<Node> stencil = Node::create();
    for (Rect hole : {Rect(8, 8, 16, 16), Rect(40, 36, 12, 20)}) {
        RefPtr<DrawNode> shape = DrawNode::create();
        Vec2 corners[4] = {{hole.getMinX(), hole.getMinY()},
                           {hole.getMinX(), hole.getMaxY()},
                           {hole.getMaxX(), hole.getMaxY()},
                           {hole.getMaxX(), hole.getMinY()}};
        shape->drawPolygon(corners, 4, Color4F{0, 1, 0, 1}, 0, Color4F{0, 1, 0, 1});
        stencil->addChild(shape);
    }
    RefPtr<ClipNode> clip = dimmedScreen(root, stencil);
    // Inverting keeps the dimming layer outside the stencil, so the two polygons become windows
    // onto the plain blue.
    clip->setInverted(true);
    drawFrame();
    EXPECT_TRUE(near(at(16, 16), kBlue));
    EXPECT_TRUE(near(at(46, 46), kBlue));
    // This point lies between the holes, which cover 8..24 both ways and x 40..52, y 36..56. The
    // sample at y 60 is just above the second one.
    EXPECT_TRUE(near(at(30, 30), kDimBlue));
    EXPECT_TRUE(near(at(5, 5), kDimBlue));
    EXPECT_TRUE(near(at(46, 60), kDimBlue));
}

TEST_F(Scale9ClipRenderTest, RectangleStencilClipsToTheRectangle) {
    RefPtr<DrawNode> rect = DrawNode::create();
    rect->drawSolidRect(Vec2(0, 0), Vec2(20, 30), Color4F{0, 1, 0, 1});
    // The node's position moves the stencil too: it now covers x 10..30, y 10..40. The samples sit
    // one unit inside two opposite corners and one unit beyond the right and top edges.
    rect->setPosition(10, 10);
    dimmedScreen(root, rect);
    drawFrame();
    EXPECT_TRUE(near(at(11, 11), kDimBlue));
    EXPECT_TRUE(near(at(29, 39), kDimBlue));
    EXPECT_TRUE(near(at(31, 20), kBlue));
    EXPECT_TRUE(near(at(20, 41), kBlue));
    EXPECT_TRUE(near(at(5, 5), kBlue));
}

TEST_F(Scale9ClipRenderTest, RotatedStencilClipsByItsShape) {
    // A rotated rectangle cannot be a clip rectangle: the pixel path must follow it.
    RefPtr<DrawNode> bar = DrawNode::create();
    // The bar is drawn around its own origin, so the turn leaves its middle at (32, 32).
    bar->drawSolidRect(Vec2(-30, -3), Vec2(30, 3), Color4F{0, 1, 0, 1});
    bar->setPosition(32, 32);
    bar->setRotation(45);
    dimmedScreen(root, bar);
    drawFrame();
    EXPECT_TRUE(near(at(42, 22), kDimBlue));
    EXPECT_TRUE(near(at(22, 42), kDimBlue));
    // This lies about 14 units from the bar's axis, well beyond its half width of 3, yet inside
    // its bounding box of roughly 9..55. Clipping to that box would wrongly dim it.
    EXPECT_TRUE(near(at(42, 42), kBlue));
    EXPECT_TRUE(near(at(22, 22), kBlue));
}

TEST_F(Scale9ClipRenderTest, AlphaThresholdDecidesWhichStencilPixelsCount) {
    // Left half opaque, right half at alpha 50 (below a threshold of 0.5).
    RefPtr<Sprite> stencil = Sprite::createWithTexture(paintedTexture(40, 20, [](int x, int) {
        return x < 20 ? kWhite : Color4B{255, 255, 255, 50};
    }));
    stencil->setPosition(32, 32);  // x 12..52, y 22..42
    RefPtr<ClipNode> clip = dimmedScreen(root, stencil);
    // Alpha 50 is 50 / 255, about 0.2, so the right half of the stencil fails and x 44 stays plain
    // blue.
    clip->setAlphaThreshold(0.5f);
    drawFrame();
    EXPECT_TRUE(near(at(20, 32), kDimBlue));
    EXPECT_TRUE(near(at(44, 32), kBlue));
    EXPECT_TRUE(near(at(20, 50), kBlue));

    // At the default threshold every pixel the stencil draws counts.
    clip->setAlphaThreshold(1.0f);
    drawFrame();
    EXPECT_TRUE(near(at(44, 32), kDimBlue));
    EXPECT_TRUE(near(at(20, 50), kBlue));
}

TEST_F(Scale9ClipRenderTest, ClippedContentKeepsItsColourAndTranslucency) {
    // A half-transparent red square clipped by a sprite: the pixel path must blend it
    // exactly as an unclipped draw would.
    root->addChild(LayerColor::create(kBlue, 64, 64));
    RefPtr<Sprite> stencil = Sprite::createWithTexture(solidTexture(20, 20, kWhite));
    stencil->setPosition(32, 32);
    RefPtr<ClipNode> clip = ClipNode::create(stencil);
    clip->addChild(LayerColor::create(Color4B{255, 0, 0, 128}, 64, 64));
    root->addChild(clip);
    drawFrame();
    // Red is 255 * 128 / 255 = 128 and blue keeps 127 / 255 of its 255. Applying the alpha twice
    // would leave red near 64, far outside the tolerance.
    EXPECT_TRUE(near(at(32, 32), Color4B{128, 0, 127, 255}, 4));
    EXPECT_TRUE(near(at(10, 10), kBlue));
}

TEST_F(Scale9ClipRenderTest, ProgressBarAndRadialShowTheirPercentage) {
    RefPtr<ProgressTimer> bar =
        ProgressTimer::create(Sprite::createWithTexture(solidTexture(40, 10, kWhite)));
    bar->setType(ProgressTimer::Type::Bar);
    // The fill grows from the left edge, and the change rate lets only the width follow the
    // percentage: 25% of 40 is 10 units.
    bar->setMidpoint(Vec2(0, 0.5f));
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setPercentage(25);
    bar->setPosition(32, 50);  // x 12..52: filled 12..22
    RefPtr<ProgressTimer> radial =
        ProgressTimer::create(Sprite::createWithTexture(solidTexture(20, 20, kWhite)));
    radial->setPercentage(50);  // clockwise from twelve: the right half
    radial->setPosition(32, 16);
    root->addChild(bar);
    root->addChild(radial);
    drawFrame();
    EXPECT_TRUE(near(at(14, 50), kWhite));
    EXPECT_TRUE(near(at(20, 50), kWhite));
    EXPECT_TRUE(near(at(24, 50), kBlack));
    // The disc's centre is (32, 16), so offsets of 6 both ways put one sample in each quarter.
    EXPECT_TRUE(near(at(38, 22), kWhite));
    EXPECT_TRUE(near(at(38, 10), kWhite));
    EXPECT_TRUE(near(at(26, 22), kBlack));
    EXPECT_TRUE(near(at(26, 10), kBlack));

    radial->setPercentage(75);          // and now the bottom-left quarter too
    radial->setReverseDirection(true);  // ... counter-clockwise: all but the top-right
    drawFrame();
    // Going counter-clockwise from twelve, 75% passes top-left, bottom-left and bottom-right,
    // which leaves only this quarter empty.
    EXPECT_TRUE(near(at(38, 22), kBlack));
    EXPECT_TRUE(near(at(38, 10), kWhite));
    EXPECT_TRUE(near(at(26, 22), kWhite));
    EXPECT_TRUE(near(at(26, 10), kWhite));
}

}  // namespace
