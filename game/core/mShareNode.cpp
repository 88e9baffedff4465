/*
 * Builds a small node tree for the share card and draws it into a picture file without putting it
 * in a scene. SaveSharePng drives it all: it creates the card, sets the two numbers, calls make to
 * build the tree and fill the labels, then visits the card with an offscreen renderer. The numbers
 * have to be set before make, because the labels are written once there and do not follow later
 * changes.
 */
#include "core/mShareNode.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Layer.h"
#include "engine/text/LabelBMFont.h"

namespace {

constexpr const char* kNumberFont = "image/ui/number.fnt";

std::string number(unsigned int value) {
    char text[16];
    // The longest int takes 11 characters with its sign, so 16 bytes are enough.
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    return text;
}

// The card's picture: a warm panel with the title, three stars and the two numbers. The
// labels are the layout's "level" and "score".
engine::RefPtr<engine::Node> buildCardLayout() {
    using namespace engine;
    RefPtr<Node> root = Node::create();
    root->setName("root");
    root->setContentSize(Size(mShareNode::kCardWidth, mShareNode::kCardHeight));
    root->addChild(LayerColor::create(Color4B{255, 214, 140, 255}, mShareNode::kCardWidth,
                                      mShareNode::kCardHeight)
                       .get(),
                   -1, -1);
    // A picture whose frame is not found is left out, here and for the title and stars below; the
    // card is still built with its numbers.
    if (RefPtr<Scale9Sprite> panel =
            Scale9Sprite::createWithSpriteFrameName("share_card.png", Rect(30, 30, 60, 60))) {
        panel->setPreferredSize(Size(560, 760));
        panel->setPosition(320, 460);
        root->addChild(panel.get(), 0, -1);
    }
    if (RefPtr<Sprite> title = Sprite::createWithSpriteFrameName("share_title.png")) {
        title->setPosition(320, 800);
        root->addChild(title.get(), 1, -1);
    }
    for (int i = 0; i < 3; ++i) {
        if (RefPtr<Sprite> star = Sprite::createWithSpriteFrameName("share_star.png")) {
            // The stars stand at x = 220, 320 and 420, centred on the middle of the 640-wide card.
            star->setPosition(220.0f + 100.0f * i, 640);
            root->addChild(star.get(), 1, -1);
        }
    }
    RefPtr<LabelBMFont> level = LabelBMFont::create("", kNumberFont);
    // make finds the two labels again by these names, so a rename here has to be repeated there.
    level->setName("level");
    level->setPosition(320, 500);
    level->setScale(1.6f);
    root->addChild(level.get(), 2, -1);
    RefPtr<LabelBMFont> score = LabelBMFont::create("", kNumberFont);
    score->setName("score");
    score->setPosition(320, 330);
    score->setScale(1.4f);
    root->addChild(score.get(), 2, -1);
    return root;
}

void setLabel(engine::Node* root, const char* name, const std::string& text) {
    // A null root, a missing child and a child of another type all end up as null here. They are
    // logged, and the card goes on without that number.
    auto* label = dynamic_cast<engine::LabelBMFont*>(root ? root->getChildByName(name) : nullptr);
    if (!label) {
        engine::log("mShareNode: the card has no label \"%s\"", name);
        return;
    }
    label->setString(text);
}

}  // namespace

engine::RefPtr<mShareNode> mShareNode::create() {
    return engine::makeRef<mShareNode>();
}

bool mShareNode::init() {
    return Node::init();
}

void mShareNode::make() {
    setContentSize(engine::Size(kCardWidth, kCardHeight));
    // The sheet has to be loaded before buildCardLayout, which looks its sprites up by frame name.
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(kSheet);
    // Calling make again replaces the old content, so two sets of labels never lie on top of each
    // other.
    if (m_root) removeChild(m_root.get(), true);
    m_root = buildCardLayout();
    addChild(m_root.get(), 0, -1);
    setLabel(m_root.get(), "level", number(m_level));
    setLabel(m_root.get(), "score", number(m_score));
}

void mShareNode::SaveSharePng(unsigned int level, unsigned int score) {
    engine::RefPtr<mShareNode> card = create();
    card->setLevel(level);
    card->setScore(score);
    card->make();

    // The cast drops the fraction: 428.8 by 643.2 becomes 428 by 643 pixels.
    const int width = static_cast<int>(kCardWidth * kShareScale);
    const int height = static_cast<int>(kCardHeight * kShareScale);
    engine::RefPtr<engine::RenderTexture> target = engine::RenderTexture::create(width, height);
    std::unique_ptr<engine::Renderer> renderer = engine::Renderer::createOffscreen(width, height);
    if (!target || !renderer) {
        engine::log("mShareNode: cannot make a %dx%d render target", width, height);
        return;
    }
    target->setAnchorPoint(engine::Vec2(0, 0));
    // Shrinks the 640 x 960 layout to the size of the target; at full scale only part of it would
    // fit.
    card->setScale(kShareScale);
    if (target->begin(*renderer)) {
        card->visit(*renderer, engine::AffineTransform::identity());
        target->end();
    }
    if (!target->saveToFile(kFileName)) engine::log("mShareNode: could not write %s", kFileName);
}
