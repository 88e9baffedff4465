#include "toolkit/mMenu.h"

#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/TransformActions.h"
#include "toolkit/BlockTouchLayer.h"

bool mMenu::init() {
    m_dropRoot = nullptr;
    m_rootWidget = nullptr;
    m_bottomWidget = nullptr;
    // Fully transparent: the visible dimming is a child that make() adds.
    if (!LayerColor::initWithColor(engine::Color4B{0, 0, 0, 0})) return false;
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

void mMenu::in() {
    if (!m_rootWidget) return;
    m_rootWidget->setScale(kInStartScale);
    auto grow = engine::ScaleTo::create(kInDuration, 1.0f);
    m_rootWidget->runAction(engine::EaseElasticOut::create(grow.get(), kInElasticPeriod).get());
}

void mMenu::out() {
    // A second press of a close button while the panel is already leaving does nothing:
    // onActionOver must run once.
    if (!m_rootWidget || m_closing) return;
    m_closing = true;
    if (auto blocker = BlockTouchLayer::create(kClosingBlockerPriority)) {
        blocker->setVisible(false);
        addChild(blocker.get());
    }
    auto shrink = engine::ScaleTo::create(kOutDuration, kOutScale);
    auto done = engine::CallFunc::create([this] {
        // onActionOver removes the menu from its parent, which may drop its last
        // reference; an override that goes on working after the base call stays safe.
        engine::RefPtr<mMenu> keep(this);
        onActionOver();
    });
    m_rootWidget->runAction(engine::Sequence::create(shrink, done).get());
}

void mMenu::tick(float /*dt*/) {}

void mMenu::onActionOver() {
    removeFromParentAndCleanup(true);
}

bool mMenu::onTouchBegan(engine::Touch* /*touch*/) {
    return true;
}
