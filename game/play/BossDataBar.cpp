/*
 * Shows health by sliding a bar picture to the left under a fixed stencil of the same shape, which
 * cuts off what leaves it. Two copies slide: the front one jumps to its new place and a fainter
 * one behind it follows over half a second, so a loss stays visible for a moment. setHealth moves
 * both through setDataToPreData and needs init to have made them.
 */
#include "play/BossDataBar.h"

#include "core/mData.h"
#include "engine/actions/TransformActions.h"
#include "engine/render/ClipNode.h"

namespace {
const char* const kBarPicture = "image/ui/bossbar/boss_bluebar.png";
}

engine::RefPtr<BossDataBar> BossDataBar::create() {
    auto bar = engine::RefPtr<BossDataBar>(new BossDataBar());
    if (!bar->init()) return nullptr;
    return bar;
}

bool BossDataBar::init() {
    m_barWidth = 173;
    if (!engine::Node::init()) return false;
    m_health = 0;

    // A design-sized container centred on the bar's origin, so the bar's centre is (0, 0).
    auto box = engine::Node::create();
    const engine::Size design(static_cast<float>(mData::m_WIDTH),
                              static_cast<float>(mData::m_HEIGHT));
    box->setContentSize(design);
    box->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    box->setPosition(engine::Vec2(0, 0));
    addChild(box.get());
    const engine::Vec2 centre(design.width / 2, design.height / 2);

    if (auto bg = engine::Sprite::create("image/ui/bossbar/bossbar_bg.png")) {
        bg->setPosition(centre);
        box->addChild(bg.get());
    }
    auto stencil = engine::Sprite::create(kBarPicture);
    auto clip = engine::ClipNode::create(stencil.get());
    clip->setAlphaThreshold(0.5f);
    clip->setPosition(centre);
    box->addChild(clip.get(), 1);

    auto front = engine::Sprite::create(kBarPicture);
    auto trail = engine::Sprite::create(kBarPicture);
    // An empty sprite takes the place of a missing picture, so setDataToPreData can use both
    // pointers without a check.
    if (!front) front = engine::Sprite::create();
    if (!trail) trail = engine::Sprite::create();
    front->setPosition(engine::Vec2(0, 1));
    clip->addChild(front.get());
    trail->setPosition(engine::Vec2(0, 1));
    trail->setOpacity(200);
    clip->addChild(trail.get(), -1);
    m_front = front.get();
    m_trail = trail.get();
    return true;
}

void BossDataBar::setHealth(float health) {
    m_health = health < 0 ? 0 : health;
    setDataToPreData();
}

void BossDataBar::setDataToPreData() {
    // Health counts out of 100: 75 gives -25 / 100 * 173 = -43.25, and 0 moves the bar its whole
    // width to the left.
    const float x = -(100 - m_health) / 100 * m_barWidth;
    m_front->setPositionX(x);
    // A move still running would go on pulling the trail to the old place; the new one starts from
    // where the trail stands.
    m_trail->stopAllActions();
    m_trail->runAction(engine::MoveTo::create(0.5f, engine::Vec2(x, 1)));
}
