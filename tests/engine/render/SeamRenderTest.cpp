// Rectangles that share an edge at a fraction of a pixel meet exactly: no seam of the
// background between them and no pixel drawn twice, whether they are texture copies,
// colour fills or the slices of a 9-slice sprite.
#include "RenderTestSupport.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Layer.h"

using namespace engine;
using namespace rendertest;

namespace {

class SeamRenderTest : public RenderTest {
protected:
    // Pixels whose centre lies inside the design rectangle that are not `inside`, and
    // pixels whose centre lies more than a pixel outside it that are not black.
    void countMisses(const Rect& r, Color4B inside, int& holes, int& spills, int tolerance = 0) {
        holes = spills = 0;
        SurfacePtr frame = renderer->readPixels();
        ASSERT_TRUE(frame);
        for (int py = 0; py < kFrame; ++py) {
            for (int px = 0; px < kFrame; ++px) {
                const float cx = px + 0.5f, cy = kFrame - (py + 0.5f);
                Color4B got = getSurfacePixel(frame.get(), px, py);
                if (cx > r.getMinX() && cx < r.getMaxX() && cy > r.getMinY() && cy < r.getMaxY()) {
                    if (!near(got, inside, tolerance)) ++holes;
                } else if (cx < r.getMinX() - 1 || cx > r.getMaxX() + 1 || cy < r.getMinY() - 1 ||
                           cy > r.getMaxY() + 1) {
                    if (!near(got, kBlack, 0)) ++spills;
                }
            }
        }
    }
};

struct Placement {
    Vec2 position;
    Size size;
};

const Placement kPlacements[] = {
    {{3.6f, 5.2f}, {37.3f, 21.7f}},
    {{6.45f, 11.9f}, {50.55f, 40.35f}},
    {{1.2f, 2.7f}, {25.1f, 58.45f}},
    {{10.7f, 8.3f}, {13.3f, 13.3f}},  // barely wider than its two caps
};

TEST_F(SeamRenderTest, StretchedNineSliceOfOneColourHasNoGapInside) {
    const Color4B orange{250, 140, 20, 255};
    RefPtr<SpriteFrame> frame =
        SpriteFrame::createWithTexture(solidTexture(12, 12, orange), Rect(0, 0, 12, 12));
    for (const Placement& p : kPlacements) {
        for (Rect insets : {Rect(4, 4, 4, 4), Rect(3, 5, 5, 2), Rect()}) {
            root->removeAllChildren();
            RefPtr<Scale9Sprite> box = Scale9Sprite::createWithSpriteFrame(frame, insets);
            ASSERT_TRUE(box);
            box->setAnchorPoint(Vec2(0, 0));
            box->setPosition(p.position);
            box->setContentSize(p.size);
            root->addChild(box);
            drawFrame();
            int holes = 0, spills = 0;
            countMisses(Rect(p.position, p.size), orange, holes, spills);
            EXPECT_EQ(holes, 0) << p.size.width << " x " << p.size.height << " insets "
                                << insets.origin.x << "," << insets.origin.y;
            EXPECT_EQ(spills, 0) << p.size.width << " x " << p.size.height;
        }
    }
}

// Half-transparent neighbours: a seam shows black, a doubly drawn column shows brighter.
TEST_F(SeamRenderTest, NeighbouringCopiesAndFillsCoverTheirSharedEdgeOnce) {
    const Color4B halfWhite{255, 255, 255, 128};
    const Color4B once{128, 128, 128, 255};
    RefPtr<Texture> white = solidTexture(4, 4, kWhite);
    const float edges[] = {3.3f, 14.7f, 27.45f, 40.5f, 52.85f};
    for (bool sprites : {true, false}) {
        root->removeAllChildren();
        for (int i = 0; i + 1 < 5; ++i) {
            const float x0 = edges[i], x1 = edges[i + 1];
            RefPtr<Node> node;
            if (sprites) {
                RefPtr<Sprite> s = Sprite::createWithTexture(white);
                s->setScale((x1 - x0) / 4, 30.6f / 4);
                s->setOpacity(halfWhite.a);
                node = s;
            } else {
                node = LayerColor::create(halfWhite, x1 - x0, 30.6f);
            }
            ASSERT_TRUE(node);
            node->setAnchorPoint(Vec2(0, 0));
            node->setPosition(x0, 9.8f);
            root->addChild(node);
        }
        drawFrame();
        int holes = 0, spills = 0;
        countMisses(Rect(edges[0], 9.8f, edges[4] - edges[0], 30.6f), once, holes, spills, 2);
        EXPECT_EQ(holes, 0) << (sprites ? "sprites" : "colour layers");
        EXPECT_EQ(spills, 0) << (sprites ? "sprites" : "colour layers");
    }
}

}  // namespace
