// Render textures: drawing into them, saving and reloading, showing them.
#include "engine/render/RenderTexture.h"

#include <fstream>
#include <sstream>

#include "RenderTestSupport.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Sprite.h"

using namespace engine;
using namespace rendertest;

namespace {

// Draws small node trees into render textures and checks the result three ways: by sampling the
// texture, by saving a PNG and decoding it again, and by showing the node on the frame. Two
// coordinate systems meet here: texture rows count from the top, while positions passed to at()
// count upwards in design units. Nodes shown on the frame hang under the fixture's root and appear
// in samples only after drawFrame().
class RenderTextureTest : public RenderTest {};

std::string readFile(const std::filesystem::path& p) {
    // Binary mode keeps the PNG bytes unchanged on platforms that translate line ends. A file that
    // cannot be opened yields an empty string.
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Left half opaque red, right half red at alpha 128, a 4 x 4 transparent hole at the
// bottom-left corner.
RefPtr<Node> halfAndHalf() {
    RefPtr<DrawNode> shapes = DrawNode::create();
    shapes->drawSolidRect(Vec2(0, 0), Vec2(8, 16), Color4F{1, 0, 0, 1});
    shapes->drawSolidRect(Vec2(8, 0), Vec2(16, 16), Color4F{1, 0, 0, 128.0f / 255});
    RefPtr<DrawNode> punch = DrawNode::create();
    // With normal blending a source of alpha 0 would leave the red untouched. Overwriting is what
    // turns these pixels transparent.
    punch->setBlendFunc(BlendFunc::DISABLE);
    punch->drawSolidRect(Vec2(0, 0), Vec2(4, 4), Color4F{0, 0, 0, 0});
    // As a child, the punch draws after the rectangles of its parent, so it has something to cut
    // into.
    shapes->addChild(punch);
    return shapes;
}

TEST_F(RenderTextureTest, SavedPngHoldsWhatWasDrawnStraightAlpha) {
    makeTempRoot();
    RefPtr<RenderTexture> rt = RenderTexture::create(16, 16);
    ASSERT_TRUE(rt);
    ASSERT_TRUE(rt->renderNode(*renderer, halfAndHalf()));
    // The depth is back at zero, so renderNode() has left no target on the renderer's stack.
    EXPECT_EQ(renderer->getTargetDepth(), 0);
    std::filesystem::path file = tempDir / "shot.png";
    ASSERT_TRUE(rt->saveToFile(file.string()));

    RefPtr<Texture> back = Texture::createWithImageData(readFile(file), file.string());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getPixelsWide(), 16);
    EXPECT_EQ(back->getPixelsHigh(), 16);
    // Texture rows count from the top: design y 12 is row 3.
    EXPECT_TRUE(near(back->getPixel(6, 3), kRed));
    // Straight alpha keeps red at 255 beside alpha 128; premultiplied data would hold 128 in both.
    EXPECT_TRUE(near(back->getPixel(12, 3), Color4B{255, 0, 0, 128}, 2));
    // Row 14 is design y 1, so x 2 falls in the 4 x 4 hole and x 6 lies just past it.
    EXPECT_TRUE(near(back->getPixel(2, 14), Color4B{0, 0, 0, 0}, 0));
    EXPECT_TRUE(near(back->getPixel(6, 14), kRed));
}

TEST_F(RenderTextureTest, DrawingAddsUpUntilCleared) {
    RefPtr<RenderTexture> rt = RenderTexture::create(8, 8);
    RefPtr<DrawNode> left = DrawNode::create();
    left->drawSolidRect(Vec2(0, 0), Vec2(4, 8), Color4F{0, 0, 1, 1});
    RefPtr<DrawNode> right = DrawNode::create();
    right->drawSolidRect(Vec2(4, 0), Vec2(8, 8), Color4F{0, 1, 0, 1});
    ASSERT_TRUE(rt->renderNode(*renderer, left));
    // The second draw must not clear the texture, or the blue half would be lost.
    ASSERT_TRUE(rt->renderNode(*renderer, right));
    EXPECT_TRUE(near(rt->getTexture()->getPixel(1, 4), kBlue));
    EXPECT_TRUE(near(rt->getTexture()->getPixel(6, 4), kGreen));

    rt->clear(1, 1, 1, 1);
    EXPECT_TRUE(near(rt->getTexture()->getPixel(1, 4), kWhite));
    ASSERT_TRUE(rt->begin(*renderer));
    rt->clear(0, 0, 0, 0);  // while drawing, too
    // This covers only x 4..8, so column 1 keeps the transparent clear and proves that the white
    // is gone.
    right->visit(*renderer, AffineTransform::identity());
    rt->end();
    EXPECT_TRUE(near(rt->getTexture()->getPixel(1, 4), Color4B{0, 0, 0, 0}, 0));
    EXPECT_TRUE(near(rt->getTexture()->getPixel(6, 4), kGreen));
}

TEST_F(RenderTextureTest, NodeShowsItsTextureCentredOnItsPosition) {
    RefPtr<RenderTexture> rt = RenderTexture::create(16, 16);
    rt->renderNode(*renderer, halfAndHalf());
    rt->setPosition(32, 32);  // covers 24..40
    root->addChild(rt);
    drawFrame();
    EXPECT_TRUE(near(at(30, 38), kRed));
    // Red at alpha 128 over the black frame gives 255 * 128 / 255 = 128.
    EXPECT_TRUE(near(at(38, 38), Color4B{128, 0, 0, 255}, 3));
    // One unit inside the hole, which covers 24..28 here, so the frame's black shows through.
    EXPECT_TRUE(near(at(25, 25), kBlack));
    EXPECT_TRUE(near(at(42, 32), kBlack));

    // Its sprite is a plain sprite of the texture, usable elsewhere.
    RefPtr<Sprite> copy = Sprite::createWithTexture(rt->getSprite()->getTexture());
    copy->setPosition(10, 10);
    root->addChild(copy);
    drawFrame();
    // The copy covers 2..18, so this is its local point (4, 14): the opaque half, above the hole.
    EXPECT_TRUE(near(at(6, 16), kRed));
}

TEST_F(RenderTextureTest, RelativeNamesSaveIntoTheWritableDirectory) {
    // The writable path lives in a singleton shared with other tests, so it is put back on the
    // last line. The checks between are EXPECTs, which carry on after a failure and so still reach
    // that line.
    std::string saved = FileUtils::getInstance().getWritablePath();
    makeTempRoot();
    FileUtils::getInstance().setWritablePath(tempDir.string());
    EXPECT_EQ(RenderTexture::outputPathFor("card.png"),
              FileUtils::getInstance().getWritablePath() + "card.png");
    EXPECT_EQ(RenderTexture::outputPathFor("/abs/x.png"), "/abs/x.png");
    RefPtr<RenderTexture> rt = RenderTexture::create(4, 4);
    EXPECT_TRUE(rt->saveToFile("card.png"));
    EXPECT_TRUE(std::filesystem::exists(tempDir / "card.png"));
    // Saving does not create missing folders; it reports failure through the return value.
    EXPECT_FALSE(rt->saveToFile((tempDir / "no/such/dir/x.png").string()));
    FileUtils::getInstance().setWritablePath(saved);
}

}  // namespace
