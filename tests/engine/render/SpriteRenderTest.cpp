// Sprites drawn by the offscreen renderer, checked pixel by pixel.
#include "engine/render/Sprite.h"

#include "RenderTestSupport.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"

using namespace engine;
using namespace rendertest;

namespace {

// Places sprites and colour layers under the fixture's root, draws one frame and compares single
// pixels with the colour worked out by hand. The pictures are lopsided on purpose, so that a wrong
// turn, flip or texture part changes a sampled colour. Positions given to at() count upwards in
// design units, texture rows count from the top, and readPixel() addresses the frame directly. The
// drawn frame is a snapshot, so nodes must be configured and added before drawFrame().
class SpriteRenderTest : public RenderTest {};

// A 40 x 4 bar, left half red and right half blue.
RefPtr<Sprite> twoColourBar() {
    // The bar is only 4 units thick, so a point a few units off its axis is background. That makes
    // small sets of samples enough to tell its direction.
    return Sprite::createWithTexture(
        paintedTexture(40, 4, [](int x, int) { return x < 20 ? kRed : kBlue; }));
}

TEST_F(SpriteRenderTest, RotationIsClockwiseAndExact) {
    RefPtr<Sprite> bar = twoColourBar();
    // Sprites are placed by their centre unless the anchor is changed, so the unturned bar covers
    // x 12..52, y 30..34.
    bar->setPosition(32, 32);
    bar->setRotation(45);
    root->addChild(bar);
    drawFrame();
    // Turned 45 degrees clockwise, the right (blue) end points down-right and the left
    // (red) end up-left; the places the unturned bar covers are now empty.
    EXPECT_TRUE(near(at(42, 22), kBlue));
    // Each coloured sample is about 14 units from the centre, inside the bar's half length of 20.
    EXPECT_TRUE(near(at(22, 42), kRed));
    EXPECT_TRUE(near(at(42, 32), kBlack));
    EXPECT_TRUE(near(at(22, 32), kBlack));
    // A counter-clockwise turn would put the blue end here.
    EXPECT_TRUE(near(at(42, 42), kBlack));
}

TEST_F(SpriteRenderTest, QuarterTurnStandsTheBarUpright) {
    RefPtr<Sprite> bar = twoColourBar();
    bar->setPosition(32, 32);
    bar->setRotation(90);
    root->addChild(bar);
    drawFrame();
    // A clockwise quarter turn carries the left, red end to the top; the other direction would
    // swap the two colours.
    EXPECT_TRUE(near(at(32, 42), kRed));
    EXPECT_TRUE(near(at(32, 22), kBlue));
    EXPECT_TRUE(near(at(42, 32), kBlack));
}

TEST_F(SpriteRenderTest, FlipAndScaleFollowTheTransform) {
    RefPtr<Sprite> flipped = twoColourBar();
    flipped->setPosition(32, 50);
    // Flipping mirrors the picture inside the same x 12..52, so the colours change sides but the
    // bar does not move.
    flipped->setFlipX(true);
    RefPtr<Sprite> tall = twoColourBar();
    // With the anchor at the bottom-left corner, scaling grows the bar away from (12, 10). It
    // covers x 12..32, y 10..22, with the colours meeting at x 22.
    tall->setAnchorPoint(Vec2(0, 0));
    tall->setPosition(12, 10);
    tall->setScale(0.5f, 3);  // 20 x 12 units
    root->addChild(flipped);
    root->addChild(tall);
    drawFrame();
    EXPECT_TRUE(near(at(22, 50), kBlue));
    EXPECT_TRUE(near(at(42, 50), kRed));
    EXPECT_TRUE(near(at(13, 20), kRed));
    EXPECT_TRUE(near(at(30, 20), kBlue));
    // One unit past the right edge at 32; the next sample is one unit above the top edge at 22.
    EXPECT_TRUE(near(at(33, 20), kBlack));
    EXPECT_TRUE(near(at(20, 23), kBlack));
}

TEST_F(SpriteRenderTest, ColourAndOpacityModulateThePicture) {
    RefPtr<Sprite> tinted = Sprite::createWithTexture(solidTexture(10, 10, kWhite));
    tinted->setPosition(16, 32);
    // White times a colour is that colour, so the expected pixel is the tint itself.
    tinted->setColor(Color3B{255, 128, 0});
    RefPtr<Sprite> faded = Sprite::createWithTexture(solidTexture(10, 10, kWhite));
    faded->setPosition(48, 32);
    // Opacity 128 over the black frame gives 255 * 128 / 255 = 128 in each channel.
    faded->setOpacity(128);
    root->addChild(tinted);
    root->addChild(faded);
    drawFrame();
    EXPECT_TRUE(near(at(16, 32), Color4B{255, 128, 0, 255}));
    EXPECT_TRUE(near(at(48, 32), Color4B{128, 128, 128, 255}));
}

TEST_F(SpriteRenderTest, AdditiveBlendAddsOntoWhatIsDrawn) {
    RefPtr<LayerColor> background = LayerColor::create(Color4B{100, 0, 0, 255}, 64, 64);
    // This sprite is the control: drawn normally and opaque, it replaces the background's red,
    // where the additive ones keep it.
    RefPtr<Sprite> normal = Sprite::createWithTexture(solidTexture(10, 10, {0, 100, 0, 255}));
    normal->setPosition(16, 32);
    RefPtr<Sprite> additive = Sprite::createWithTexture(solidTexture(10, 10, {0, 100, 0, 255}));
    additive->setPosition(48, 32);
    additive->setBlendFunc(BlendFunc::ADDITIVE);
    // Half opacity adds half the colour.
    RefPtr<Sprite> halfAdditive = Sprite::createWithTexture(solidTexture(10, 10, {0, 200, 0, 255}));
    halfAdditive->setPosition(48, 10);
    halfAdditive->setOpacity(128);
    halfAdditive->setBlendFunc(BlendFunc::ADDITIVE);
    root->addChild(background);
    root->addChild(normal);
    root->addChild(additive);
    root->addChild(halfAdditive);
    drawFrame();
    EXPECT_TRUE(near(at(16, 32), Color4B{0, 100, 0, 255}));
    EXPECT_TRUE(near(at(48, 32), Color4B{100, 100, 0, 255}));
    // 200 * 128 / 255 is about 100, added to a green of 0, while the red of 100 stays.
    EXPECT_TRUE(near(at(48, 10), Color4B{100, 100, 0, 255}));
    EXPECT_TRUE(near(at(5, 5), Color4B{100, 0, 0, 255}));
}

TEST_F(SpriteRenderTest, TextureRectShowsOnlyThatPartAtItsSize) {
    // Four 8 x 8 quadrants: red, green / blue, yellow (top-left origin).
    RefPtr<Texture> quads = paintedTexture(16, 16, [](int x, int y) {
        if (y < 8) return x < 8 ? kRed : kGreen;
        return x < 8 ? kBlue : kYellow;
    });
    // The rectangle is in texture coordinates from the top-left, so (8, 8) picks the bottom-right
    // quadrant.
    RefPtr<Sprite> part = Sprite::createWithTexture(quads, Rect(8, 8, 8, 8));
    ASSERT_TRUE(part);
    EXPECT_EQ(part->getContentSize(), Size(8, 8));
    part->setPosition(32, 32);
    // The 8-unit part grows to 32 and covers 16..48 both ways. The samples sit near opposite
    // corners, where showing the whole texture would bring in other colours.
    part->setScale(4);
    root->addChild(part);
    drawFrame();
    EXPECT_TRUE(near(at(20, 20), kYellow));
    EXPECT_TRUE(near(at(44, 44), kYellow));
    EXPECT_TRUE(near(at(5, 5), kBlack));
}

TEST_F(SpriteRenderTest, ViewFollowsTheDirectorsLetterbox) {
    // A 32 x 64 design shown on the 64 x 64 frame: scale 1, bars of 16 pixels each side.
    Director::getInstance().setDesignResolutionSize(32, 64, ResolutionPolicy::ShowAll);
    RefPtr<LayerColor> fill = LayerColor::create(kWhite, 32, 64);
    root->addChild(fill);
    drawFrame();
    // The design covers frame columns 16..47, so 8 and 56 fall in the bars, while 17 and 46 are
    // just inside the white layer.
    EXPECT_TRUE(near(renderer->readPixel(8, 32), kBlack));
    EXPECT_TRUE(near(renderer->readPixel(17, 32), kWhite));
    EXPECT_TRUE(near(renderer->readPixel(46, 32), kWhite));
    EXPECT_TRUE(near(renderer->readPixel(56, 32), kBlack));
}

TEST_F(SpriteRenderTest, GradientRunsFromStartToEndAlongItsDirection) {
    RefPtr<LayerGradient> g = LayerGradient::create(kRed, kBlue);  // downwards
    ASSERT_TRUE(g);
    // The gradient is created without a size here, so it is given one that fills the frame.
    g->setContentSize(Size(64, 64));
    root->addChild(g);
    drawFrame();
    Color4B top = at(32, 62), bottom = at(32, 2), middle = at(32, 32);
    // Two units below the top is 2 / 64 of the way, so red is still about 247 and blue about 8.
    EXPECT_GT(top.r, 230);
    EXPECT_LT(top.b, 25);
    EXPECT_GT(bottom.b, 230);
    EXPECT_LT(bottom.r, 25);
    // Each row changes a channel by about 255 / 64 = 4, so a tolerance of 8 allows for two rows of
    // offset.
    EXPECT_TRUE(near(middle, Color4B{128, 0, 128, 255}, 8));
}

}  // namespace
