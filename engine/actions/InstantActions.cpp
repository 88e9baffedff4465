/*
 * Performs each effect directly in update and ignores t. The actions keep no record of having run,
 * so a second update repeats the effect, which matters most for toggling and callbacks. Those that
 * touch the node do nothing without a target, while CallFunc needs none.
 */
#include "engine/actions/InstantActions.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

RefPtr<Show> Show::create() {
    return makeRef<Show>();
}
void Show::update(float /*t*/) {
    if (m_target) m_target->setVisible(true);
}
RefPtr<Action> Show::clone() const {
    return create();
}
RefPtr<Action> Show::reverse() const {
    return Hide::create();
}

RefPtr<Hide> Hide::create() {
    return makeRef<Hide>();
}
void Hide::update(float /*t*/) {
    if (m_target) m_target->setVisible(false);
}
RefPtr<Action> Hide::clone() const {
    return create();
}
RefPtr<Action> Hide::reverse() const {
    return Show::create();
}

RefPtr<ToggleVisibility> ToggleVisibility::create() {
    return makeRef<ToggleVisibility>();
}
void ToggleVisibility::update(float /*t*/) {
    if (m_target) m_target->setVisible(!m_target->isVisible());
}
RefPtr<Action> ToggleVisibility::clone() const {
    return create();
}

RefPtr<RemoveSelf> RemoveSelf::create() {
    return makeRef<RemoveSelf>();
}
void RemoveSelf::update(float /*t*/) {
    // The cleanup also stops this action, so nothing after this call may rely on m_target.
    if (m_target) m_target->removeFromParentAndCleanup(true);
}
RefPtr<Action> RemoveSelf::clone() const {
    return create();
}

RefPtr<Place> Place::create(Vec2 position) {
    return makeRef<Place>(position);
}
bool Place::init(Vec2 position) {
    m_position = position;
    return true;
}
void Place::update(float /*t*/) {
    if (m_target) m_target->setPosition(m_position);
}
RefPtr<Action> Place::clone() const {
    return create(m_position);
}

RefPtr<CallFunc> CallFunc::create(std::function<void()> fn) {
    return makeRef<CallFunc>(std::move(fn));
}
bool CallFunc::init(std::function<void()> fn) {
    // An empty function is only logged and init still succeeds, so the action can keep its place
    // in a sequence. The test must come before the move, which leaves fn unspecified.
    if (!fn) log("CallFunc::create: no function given, the call does nothing");
    m_fn = std::move(fn);
    return true;
}
void CallFunc::update(float /*t*/) {
    // Calling an empty std::function would throw.
    if (!m_fn) return;
    // The running action is held by the manager for the whole step, so the function
    // outlives the call even when it stops this action.
    m_fn();
}
RefPtr<Action> CallFunc::clone() const {
    // Copies the function object: values it captured are duplicated, while captured pointers and
    // references still lead to the same objects.
    return create(m_fn);
}

RefPtr<CallFuncN> CallFuncN::create(std::function<void(Node*)> fn) {
    return makeRef<CallFuncN>(std::move(fn));
}
bool CallFuncN::init(std::function<void(Node*)> fn) {
    if (!fn) log("CallFuncN::create: no function given, the call does nothing");
    m_fn = std::move(fn);
    return true;
}
void CallFuncN::update(float /*t*/) {
    if (!m_fn || !m_target) return;
    // Kept as the last statement because the function may stop this action or remove the node.
    m_fn(m_target);
}
RefPtr<Action> CallFuncN::clone() const {
    return create(m_fn);
}

}  // namespace engine
