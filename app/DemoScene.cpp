/*
 * Builds the whole demonstration in init(), then leaves it to actions, one scheduled callback and
 * input events. The add steps lay out their nodes from the design size read there, and a label,
 * sprite or texture that cannot be made is left out so the rest still shows. The pieces, the panel
 * and the gradient are painted into textures at run time and need no image files. Raw pointers
 * kept for later changes refer to nodes that the scene tree keeps alive. Back-key events arrive
 * only between onEnter() and onExit(), while the scene is registered with the keypad dispatcher.
 */
#include "DemoScene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/actions/InstantActions.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/TransformActions.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/ClipNode.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"

namespace pavix {

using engine::Color3B;
using engine::Color4B;
using engine::Color4F;
using engine::RefPtr;
using engine::Size;
using engine::Vec2;

namespace {

constexpr float kPi = 3.14159265f;

// The spinner indexes this with 0 to 5 and the belt wraps with % 6, so a shorter list would make
// both read past its end.
const Color4B kPieceColours[] = {{230, 60, 60, 255},  {60, 170, 230, 255}, {90, 200, 90, 255},
                                 {240, 200, 50, 255}, {180, 90, 220, 255}, {250, 140, 40, 255}};

// The clamp comes before the cast because converting an out-of-range float to a byte is undefined
// in C++. Piece shading does go over: a channel of 250 lit at 1.1 would be 275 and becomes 255.
// Fractions are cut off, not rounded.
std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f));
}

// A round, shaded game piece, drawn pixel by pixel.
RefPtr<engine::Texture> makePieceTexture(int side, Color4B tint) {
    RefPtr<engine::Texture> texture = engine::Texture::createEmpty(side, side);
    if (!texture) return nullptr;
    SDL_Surface* pixels = texture->getSurface();
    float r = side / 2.0f;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // Measured from the pixel's centre in units of the radius, so d is 0 in the middle and
            // 1 on the rim whatever the side.
            float dx = (x + 0.5f - r) / r, dy = (y + 0.5f - r) / r;
            float d = std::sqrt(dx * dx + dy * dy);
            if (d > 1) continue;
            // Lit from the top-left, with a soft rim.
            float light = 0.6f + 0.5f * std::max(0.0f, 1 - std::hypot(dx + 0.35f, dy + 0.35f));
            // Alpha fades over the last 1.5 pixels of the radius at any size: 0.75 pixels inside
            // the rim gives 0.5, an alpha byte of 127. The tint's own alpha is not used.
            float edge = std::min(1.0f, (1 - d) * r / 1.5f);
            engine::setSurfacePixel(pixels, x, y,
                                    Color4B{toByte(tint.r * light), toByte(tint.g * light),
                                            toByte(tint.b * light), toByte(255 * edge)});
        }
    }
    texture->markPixelsChanged();
    return texture;
}

// A rounded frame for 9-slice panels: light border, translucent dark inside.
RefPtr<engine::Texture> makePanelTexture() {
    // addPanelWithSpinner() repeats the 48 and cuts the frame at 16 and 32, so these numbers must
    // change together. A radius of 14 stays below 16, which keeps the curves inside the
    // unstretched corner pieces.
    constexpr int kSide = 48, kRadius = 14, kBorder = 5;
    RefPtr<engine::Texture> texture = engine::Texture::createEmpty(kSide, kSide);
    if (!texture) return nullptr;
    SDL_Surface* pixels = texture->getSurface();
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            // Distance outside the inner square of the rounded rectangle.
            float cx = std::clamp(x + 0.5f, float(kRadius), float(kSide - kRadius));
            // Clamping to 14..34 finds the nearest point of the inner square. Pixel (0, 24) is
            // 13.5 away from it and becomes border; pixel (0, 0) is 19.1 away and is skipped,
            // which rounds the corner.
            float cy = std::clamp(y + 0.5f, float(kRadius), float(kSide - kRadius));
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            if (d > kRadius) continue;
            // Border means d above 9, the outer five pixels on a straight edge: x = 4 gives 9.5, x
            // = 5 gives 8.5.
            bool border = d > kRadius - kBorder;
            engine::setSurfacePixel(
                pixels, x, y, border ? Color4B{250, 226, 170, 255} : Color4B{20, 16, 40, 190});
        }
    }
    texture->markPixelsChanged();
    return texture;
}

// Moves its marker to wherever the finger is.
class FingerLayer : public engine::Layer {
public:
    static RefPtr<FingerLayer> create() {
        // makeRef runs init(); a second init would build the layer twice.
        auto layer = engine::makeRef<FingerLayer>();
        if (!layer) return nullptr;
        layer->setTouchEnabled(true);
        return layer;
    }
    // The marker is borrowed, not owned; addFingerMarker() makes it a child of this layer, which
    // keeps it alive. Until it is set, touches change nothing visible.
    void setMarker(engine::Node* marker) { m_marker = marker; }
    bool onTouchBegan(engine::Touch* touch) override {
        show(touch, true);
        return true;
    }
    void onTouchMoved(engine::Touch* touch) override { show(touch, true); }
    void onTouchEnded(engine::Touch* touch) override { show(touch, false); }
    void onTouchCancelled(engine::Touch* touch) override { show(touch, false); }

private:
    void show(engine::Touch* touch, bool down) {
        if (!m_marker) return;
        // The touch location is used without conversion, which fits only while the layer itself is
        // not moved or scaled.
        m_marker->setPosition(touch->getLocation());
        m_marker->setScale(down ? 1.3f : 1.0f);
        m_marker->setOpacity(down ? 255 : 140);
    }
    engine::Node* m_marker = nullptr;
};

}  // namespace

RefPtr<DemoScene> DemoScene::create() {
    // makeRef runs init(); a second init would stack a copy of every node.
    return engine::makeRef<DemoScene>();
}

bool DemoScene::init() {
    if (!Scene::init()) return false;
    // The design resolution has to be set before the scene is created: the layout is worked out
    // once from this size and not again later.
    Size size = engine::Director::getInstance().getWinSize();
    addBackground(size);
    addLabels(size);
    addBitmapCounter(size);
    addPanelWithSpinner(size);
    addClipStrip(size);
    addFingerMarker();
    return true;
}

void DemoScene::addBackground(Size size) {
    // A tall gradient texture a few pixels wide, stretched over the screen: smooth, and
    // much cheaper for the software renderer than a full-screen gradient of vertex colours.
    constexpr int kSteps = 64;
    RefPtr<engine::Texture> texture = engine::Texture::createEmpty(2, kSteps);
    if (!texture) return;
    const Color4B top{24, 38, 82, 255}, bottom{92, 40, 110, 255};
    for (int y = 0; y < kSteps; ++y) {
        // Dividing by 63, not 64, makes the last row exactly the bottom colour: red runs from 24
        // at y = 0 to 92 at y = 63.
        float t = static_cast<float>(y) / (kSteps - 1);
        auto mix = [t](std::uint8_t a, std::uint8_t b) { return toByte(a + (b - a) * t); };
        Color4B c{mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), 255};
        for (int x = 0; x < 2; ++x) engine::setSurfacePixel(texture->getSurface(), x, y, c);
    }
    texture->markPixelsChanged();
    auto background = engine::Sprite::createWithTexture(texture.get());
    if (!background) return;
    background->setAnchorPoint(Vec2(0, 0));
    // The texture is 2 by 64, so a 640 by 960 screen needs scales of 320 and 15. The corner anchor
    // makes the stretched sprite start at the screen's origin.
    background->setScale(size.width / 2, size.height / kSteps);
    addChild(background.get(), -10);
}

void DemoScene::addLabels(Size size) {
    if (auto title = engine::LabelTTF::create("pavix engine demo", "Arial", 40)) {
        title->setAnchorPoint(Vec2(0.5f, 0.5f));
        title->setPosition(size.width / 2, size.height - 70);
        addChild(title.get(), 1);
    }
    if (auto price = engine::LabelTTF::create("6元", "Arial", 64)) {
        price->setColor(Color3B{255, 214, 80});
        price->setAnchorPoint(Vec2(0.5f, 0.5f));
        price->setPosition(size.width / 2, size.height - 150);
        addChild(price.get(), 1);
        auto pulse = engine::Sequence::create(engine::ScaleTo::create(0.6f, 1.15f),
                                              engine::ScaleTo::create(0.6f, 1.0f));
        price->runAction(engine::RepeatForever::create(pulse.get()).get());
    }
    if (auto hint = engine::LabelTTF::create("drag with the mouse; Escape pauses", "Arial", 24)) {
        hint->setAnchorPoint(Vec2(0.5f, 0.5f));
        hint->setPosition(size.width / 2, 50);
        hint->setOpacity(210);
        addChild(hint.get(), 1);
    }
    // Made once and kept hidden, so pausing only has to switch it on. Its z of 20 puts it above
    // the finger layer at 10. If it cannot be made, m_pausedNote stays null and the back key still
    // pauses.
    if (auto note = engine::LabelTTF::create("paused", "Arial", 56)) {
        note->setAnchorPoint(Vec2(0.5f, 0.5f));
        note->setPosition(size.width / 2, size.height / 2);
        note->setVisible(false);
        addChild(note.get(), 20);
        m_pausedNote = note.get();
    }
}

void DemoScene::addBitmapCounter(Size size) {
    // The game's number fonts; which exist depends on how far the content build has come.
    const char* fonts[] = {"image/ui/number.fnt", "image/ui/white_number.fnt",
                           "image/ui/yellow_number.fnt", "image/ui/blue_number.fnt"};
    const char* found = nullptr;
    for (const char* f : fonts) {
        if (engine::FileUtils::getInstance().isFileExist(f)) {
            found = f;
            break;
        }
    }
    if (!found) {
        engine::log("DemoScene: no bitmap font among the assets yet; no bitmap label");
        return;
    }
    auto counter = engine::LabelBMFont::create("0", found);
    if (!counter) return;
    counter->setAnchorPoint(Vec2(0.5f, 0.5f));
    counter->setPosition(size.width / 2, size.height - 225);
    addChild(counter.get(), 1);
    m_counter = counter.get();
    // Scheduled only once the label exists. The callback holds a bare this, so it relies on the
    // timer ending with the scene. Adding 7 every 0.1 seconds makes about 70 a second.
    schedule(
        [this](float) {
            m_count += 7;
            if (m_counter) m_counter->setString(std::to_string(m_count));
        },
        "demo.counter", 0.1f);
}

void DemoScene::addPanelWithSpinner(Size size) {
    Vec2 centre(size.width / 2, size.height / 2 + 40);
    RefPtr<engine::Texture> panelTexture = makePanelTexture();
    if (panelTexture) {
        auto frame =
            engine::SpriteFrame::createWithTexture(panelTexture.get(), engine::Rect(0, 0, 48, 48));
        auto panel =
            engine::Scale9Sprite::createWithSpriteFrame(frame.get(), engine::Rect(16, 16, 16, 16));
        if (panel) {
            panel->setContentSize(Size(520, 440));
            panel->setAnchorPoint(Vec2(0.5f, 0.5f));
            panel->setPosition(centre);
            addChild(panel.get(), -1);
        }
    }

    // Spokes and a rim drawn with a draw node under the pieces.
    auto shapes = engine::DrawNode::create();
    shapes->setPosition(centre);
    shapes->drawCircle(Vec2(0, 0), 150, 0, 48, false, Color4F{1, 0.9f, 0.7f, 0.35f});
    for (int i = 0; i < 6; ++i) {
        // The extra 30 degrees puts the spokes at 30, 90, 150 and so on, midway between the
        // pieces' starting places at 0, 60, 120. The spokes stay still while the ring turns.
        float a = static_cast<float>(i) * kPi / 3 + kPi / 6;
        shapes->drawSegment(Vec2(0, 0), Vec2(150 * std::cos(a), 150 * std::sin(a)), 2,
                            Color4F{1, 1, 1, 0.15f});
    }
    shapes->drawDot(Vec2(0, 0), 18, Color4F{1, 0.85f, 0.4f, 0.9f});
    addChild(shapes.get());

    auto ring = engine::Node::create();
    ring->setPosition(centre);
    addChild(ring.get(), 1);
    for (int i = 0; i < 6; ++i) {
        auto piece =
            engine::Sprite::createWithTexture(makePieceTexture(72, kPieceColours[i]).get());
        if (!piece) continue;
        float a = static_cast<float>(i) * kPi / 3;
        piece->setPosition(150 * std::cos(a), 150 * std::sin(a));
        ring->addChild(piece.get());
        // Each piece also turns on its own, against the ring.
        piece->runAction(
            engine::RepeatForever::create(engine::RotateBy::create(2.0f, -360).get()).get());
    }
    // The ring turns 60 degrees a second and each piece -180 within it, so on screen a piece turns
    // -120, one full turn every 3 seconds.
    ring->runAction(engine::RepeatForever::create(engine::RotateBy::create(6.0f, 360).get()).get());
}

void DemoScene::addClipStrip(Size size) {
    // A window 480 wide: pieces slide in at one edge and out at the other.
    constexpr float kWidth = 480, kHeight = 90, kGap = 80;
    // The strip's top edge lies 210 below the middle of the screen, 30 units under the panel's
    // bottom edge at 40 - 220 = -180.
    Vec2 origin((size.width - kWidth) / 2, size.height / 2 - 300);
    auto stencil = engine::DrawNode::create();
    stencil->drawSolidRect(Vec2(0, 0), Vec2(kWidth, kHeight), Color4F{1, 1, 1, 1});
    auto clip = engine::ClipNode::create(stencil.get());
    if (!clip) return;
    clip->setPosition(origin);
    addChild(clip.get(), 1);

    auto strip = engine::Node::create();
    clip->addChild(strip.get());
    // Six gaps fit in 480; two more make 8 pieces, at x = 0 to 560. The last starts hidden, its
    // left edge at 528, and slides in as the row moves 80 left. Without it the right end would be
    // bare before the jump back.
    int count = static_cast<int>(kWidth / kGap) + 2;
    for (int i = 0; i < count; ++i) {
        auto piece =
            engine::Sprite::createWithTexture(makePieceTexture(64, kPieceColours[i % 6]).get());
        if (!piece) continue;
        piece->setPosition(i * kGap, kHeight / 2);
        strip->addChild(piece.get());
    }
    // Slide by one gap, jump back: an endless belt.
    auto belt = engine::Sequence::create(engine::MoveBy::create(0.8f, Vec2(-kGap, 0)),
                                         engine::Place::create(Vec2(0, 0)));
    strip->runAction(engine::RepeatForever::create(belt.get()).get());

    // The border belongs to the scene, not the clip node, because its corners lie 3 units outside
    // the stencil and would be cut off.
    auto frame = engine::DrawNode::create();
    frame->setPosition(origin);
    const Vec2 corners[] = {
        {-3, -3}, {kWidth + 3, -3}, {kWidth + 3, kHeight + 3}, {-3, kHeight + 3}};
    frame->drawPolygon(corners, 4, Color4F{0, 0, 0, 0}, 3, Color4F{1, 0.9f, 0.7f, 0.9f});
    addChild(frame.get(), 2);
}

void DemoScene::addFingerMarker() {
    auto layer = FingerLayer::create();
    auto marker =
        engine::Sprite::createWithTexture(makePieceTexture(48, {255, 255, 255, 255}).get());
    if (!layer || !marker) return;
    marker->setPosition(-100, -100);  // off screen until the first touch
    marker->setOpacity(140);
    layer->addChild(marker.get());
    layer->setMarker(marker.get());
    addChild(layer.get(), 10);
}

void DemoScene::onEnter() {
    Scene::onEnter();
    // The dispatcher is given a plain pointer to this scene, so onExit() has to take it back
    // before the scene can be destroyed.
    engine::KeypadDispatcher::getInstance().addDelegate(this);
}

void DemoScene::onExit() {
    engine::KeypadDispatcher::getInstance().removeDelegate(this);
    Scene::onExit();
}

void DemoScene::keyBackClicked() {
    engine::Director& director = engine::Director::getInstance();
    if (director.isPaused())
        director.resume();
    else
        director.pause();
    // Read back from the director after the switch, so the note follows the real state.
    if (m_pausedNote) m_pausedNote->setVisible(director.isPaused());
    engine::log("DemoScene: back key, %s", director.isPaused() ? "paused" : "running");
}

}  // namespace pavix
