/*
 * Turns touches into control events and shows the background that fits the button's state.
 * Entering the scene registers the button with the touch dispatcher and leaving unregisters it. In
 * between, a touch that begins inside raises the highlight, follows the finger, and ends in an
 * up-inside, up-outside or cancel event sent to the matching handlers. Changes of state, size or
 * background all end in refreshLook, which picks the visible sprite and centres it.
 */
#include "toolkit/BaseButton.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"

namespace {

// Backgrounds sit under whatever the caller adds to the button (a caption, an icon).
constexpr int kBackgroundZ = -100;

}  // namespace

engine::RefPtr<BaseButton> BaseButton::create(engine::Scale9Sprite* normal) {
    engine::RefPtr<BaseButton> b(new BaseButton());
    if (!b->initWithBackground(normal)) return nullptr;
    return b;
}

engine::RefPtr<BaseButton> BaseButton::button(engine::Scale9Sprite* normal,
                                              engine::Scale9Sprite* highlighted,
                                              const engine::Size& size, Handler down, Handler up) {
    return button(normal, highlighted, nullptr, size, std::move(down), std::move(up));
}

engine::RefPtr<BaseButton> BaseButton::button(engine::Scale9Sprite* normal,
                                              engine::Scale9Sprite* highlighted,
                                              engine::Scale9Sprite* disabled,
                                              const engine::Size& size, Handler down, Handler up) {
    engine::RefPtr<BaseButton> b = create(normal);
    if (!b) return nullptr;
    if (highlighted) b->setBackgroundSpriteForState(highlighted, STATE_HIGHLIGHTED);
    if (disabled) b->setBackgroundSpriteForState(disabled, STATE_DISABLED);
    b->setPreferredSize(size);
    // The zoom is on by default, so a button made with create alone still grows when pressed.
    b->setZoomOnTouchDown(false);
    b->addTargetWithActionForControlEvents(std::move(down), kControlEventTouchDown);
    b->addTargetWithActionForControlEvents(std::move(up), kControlEventTouchUpInside);
    return b;
}

// The normal background is required because refreshLook falls back on it for a state without its
// own. Its own size becomes the preferred size until a caller sets another.
bool BaseButton::initWithBackground(engine::Scale9Sprite* normal) {
    if (!Node::init()) return false;
    if (!normal) {
        engine::log("BaseButton: a button needs a background");
        return false;
    }
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    setBackgroundSpriteForState(normal, STATE_NORMAL);
    setPreferredSize(normal->getContentSize());
    return true;
}

// Needed only if the button dies while still registered, since the dispatcher would otherwise keep
// a pointer to it. peekInstance can give null, and then there is no dispatcher left to leave.
BaseButton::~BaseButton() {
    if (!m_registered) return;
    if (engine::Director* d = engine::Director::peekInstance())
        d->getTouchDispatcher().removeDelegate(static_cast<engine::TargetedTouchDelegate*>(this));
}

void BaseButton::setBackgroundSpriteForState(engine::Scale9Sprite* sprite, State state) {
    if (!sprite || state < STATE_NORMAL || state > STATE_DISABLED) return;
    if (m_backgrounds[state] == sprite) return;
    // Holds the old sprite past the assignment below, which may drop the array's last reference to
    // it while it still has to be compared and removed.
    engine::RefPtr<engine::Scale9Sprite> previous = m_backgrounds[state];
    m_backgrounds[state] = sprite;
    // One picture may serve several states; it leaves only when no state uses it.
    bool stillUsed = false;
    for (auto& bg : m_backgrounds) stillUsed = stillUsed || (previous && bg == previous);
    if (previous && !stillUsed) removeChild(previous.get(), true);
    // A sprite already serving another state is a child by now and must not be added twice. One
    // that sits under a different parent is moved here without cleanup.
    if (sprite->getParent() != this) {
        if (sprite->getParent()) sprite->removeFromParentAndCleanup(false);
        addChild(sprite, kBackgroundZ);
    }
    sprite->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    if (m_preferredSize.width > 0 || m_preferredSize.height > 0)
        sprite->setContentSize(m_preferredSize);
    refreshLook();
}

engine::Scale9Sprite* BaseButton::getBackgroundSpriteForState(State state) const {
    if (state < STATE_NORMAL || state > STATE_DISABLED) return nullptr;
    return m_backgrounds[state].get();
}

void BaseButton::setPreferredSize(const engine::Size& size) {
    m_preferredSize = size;
    setContentSize(size);
    for (auto& bg : m_backgrounds)
        if (bg) bg->setContentSize(size);
    refreshLook();
}

// Empty handlers are dropped here, so sendActionsForControlEvents can call each stored one without
// a test. The factories rely on this when a caller passes no down or up handler.
void BaseButton::addTargetWithActionForControlEvents(Handler handler, int events) {
    if (handler) m_targets.push_back(Target{std::move(handler), events});
}

void BaseButton::setEnabled(bool on) {
    m_enabled = on;
    // Disabling in the middle of a press also undoes the zoom. The touch goes on, but onTouchMoved
    // and onTouchEnded then send nothing.
    if (!on) setHighlighted(false);
    refreshLook();
}

BaseButton::State BaseButton::getState() const {
    if (!m_enabled) return STATE_DISABLED;
    return m_highlighted ? STATE_HIGHLIGHTED : STATE_NORMAL;
}

// Before the button is registered the value is only stored, and onEnter passes it on. Afterwards
// the dispatcher has to be told as well.
void BaseButton::setTouchPriority(std::int32_t priority) {
    m_touchPriority = priority;
    if (m_registered)
        engine::Director::getInstance().getTouchDispatcher().setPriority(
            static_cast<engine::TargetedTouchDelegate*>(this), priority);
}

void BaseButton::onEnter() {
    Node::onEnter();
    engine::Director::getInstance().getTouchDispatcher().addTargetedDelegate(this, m_touchPriority,
                                                                             true);
    m_registered = true;
}

void BaseButton::onExit() {
    engine::Director::getInstance().getTouchDispatcher().removeDelegate(
        static_cast<engine::TargetedTouchDelegate*>(this));
    m_registered = false;
    // A button taken off the scene while pressed comes back unhighlighted and at its unzoomed
    // scale.
    setHighlighted(false);
    Node::onExit();
}

bool BaseButton::isShownInHierarchy() const {
    for (const engine::Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

// Tests in the button's own space, so the touch area follows its scale: at zoom 1.1 a button 100
// wide accepts touches across 110 of its parent's units.
bool BaseButton::isTouchInside(engine::Touch* touch) const {
    const engine::Vec2 local = convertToNodeSpace(touch->getLocation());
    return engine::Rect(0, 0, m_contentSize.width, m_contentSize.height).containsPoint(local);
}

bool BaseButton::onTouchBegan(engine::Touch* touch) {
    if (!touch || !m_enabled || !isShownInHierarchy() || !isTouchInside(touch)) return false;
    engine::RefPtr<BaseButton> keep(this);  // a handler may remove the button
    setHighlighted(true);
    sendActionsForControlEvents(kControlEventTouchDown);
    return true;
}

void BaseButton::onTouchMoved(engine::Touch* touch) {
    if (!touch || !m_enabled) return;
    // Sliding off drops the highlight and sliding back restores it, without sending an event.
    setHighlighted(isTouchInside(touch));
}

void BaseButton::onTouchEnded(engine::Touch* touch) {
    // Keeps the button alive until the last handler returns, as one of them may remove it from its
    // parent.
    engine::RefPtr<BaseButton> keep(this);
    setHighlighted(false);
    if (!touch || !m_enabled) return;
    sendActionsForControlEvents(isTouchInside(touch) ? kControlEventTouchUpInside
                                                     : kControlEventTouchUpOutside);
}

void BaseButton::onTouchCancelled(engine::Touch* /*touch*/) {
    engine::RefPtr<BaseButton> keep(this);
    setHighlighted(false);
    sendActionsForControlEvents(kControlEventTouchCancel);
}

void BaseButton::sendActionsForControlEvents(int events) {
    // Copied: a handler may add handlers or drop the button.
    const std::vector<Target> targets = m_targets;
    for (const Target& t : targets)
        if (t.events & events) t.handler(this, events & t.events);
}

void BaseButton::setHighlighted(bool on) {
    // Also protects the saved scale: a second highlight in a row would store the zoomed 1.1 as the
    // normal scale and grow the button to 1.21.
    if (m_highlighted == on) return;
    m_highlighted = on;
    if (m_zoomOnTouchDown) {
        // Grows while pressed and goes back to the scale the caller gave it.
        if (on) {
            m_unzoomedScale = engine::Vec2(getScaleX(), getScaleY());
            setScale(m_unzoomedScale.x * kZoomScale, m_unzoomedScale.y * kZoomScale);
        } else {
            setScale(m_unzoomedScale.x, m_unzoomedScale.y);
        }
    }
    refreshLook();
}

void BaseButton::refreshLook() {
    const State state = getState();
    engine::Scale9Sprite* shown =
        m_backgrounds[state] ? m_backgrounds[state].get() : m_backgrounds[STATE_NORMAL].get();
    const engine::Vec2 centre(m_contentSize.width / 2, m_contentSize.height / 2);
    // Sprites are compared by pointer, so a picture shared by several states stays visible in each
    // of them.
    for (auto& bg : m_backgrounds) {
        if (!bg) continue;
        bg->setVisible(bg.get() == shown);
        bg->setPosition(centre);
    }
}
