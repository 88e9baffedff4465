/*
 * Keeps a list of raw delegate pointers in order of registration and hands each key press to the
 * newest one that is currently active. Delegates stay owned by their creators; the base destructor
 * unregisters them, so the list holds no pointer to a destroyed one.
 */
#include "engine/platform/Keypad.h"

#include <algorithm>

namespace engine {

KeypadDelegate::~KeypadDelegate() {
    KeypadDispatcher::getInstance().removeDelegate(this);
}

KeypadDispatcher& KeypadDispatcher::getInstance() {
    // Never destroyed: delegates that outlive static destruction can still unregister.
    static KeypadDispatcher* instance = new KeypadDispatcher();
    return *instance;
}

void KeypadDispatcher::addDelegate(KeypadDelegate* delegate) {
    if (!delegate) return;
    // Removing first prevents duplicates and moves a repeated delegate to the top.
    removeDelegate(delegate);
    m_delegates.push_back(delegate);
}

void KeypadDispatcher::removeDelegate(const KeypadDelegate* delegate) {
    std::erase(m_delegates, delegate);
}

void KeypadDispatcher::removeAllDelegates() {
    m_delegates.clear();
}

bool KeypadDispatcher::isRegistered(const KeypadDelegate* delegate) const {
    return std::find(m_delegates.begin(), m_delegates.end(), delegate) != m_delegates.end();
}

KeypadDelegate* KeypadDispatcher::target() const {
    for (auto it = m_delegates.rbegin(); it != m_delegates.rend(); ++it) {
        if ((*it)->isKeypadActive()) return *it;
    }
    return nullptr;
}

bool KeypadDispatcher::dispatchBackClicked() {
    KeypadDelegate* d = target();
    if (!d) return false;
    // The search over the list has finished and `d` is not used after the call, so the handler may
    // change the list or delete its own delegate.
    d->keyBackClicked();
    return true;
}

bool KeypadDispatcher::dispatchMenuClicked() {
    KeypadDelegate* d = target();
    if (!d) return false;
    d->keyMenuClicked();
    return true;
}

}  // namespace engine
