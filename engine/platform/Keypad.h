#pragma once
// The phone's hardware keys: back (Escape on the desktop) and menu (F1 on the desktop).
//
// Layers and nodes that answer the keys derive from KeypadDelegate and register with the
// KeypadDispatcher, usually in onEnter, and remove themselves in onExit (a delegate that is
// destroyed removes itself). A key goes to ONE delegate: the most recently registered one
// that is active (isKeypadActive()). So a popup opened over a screen takes the back key
// while it is open, and the screen gets it again once the popup has gone. Registering a
// delegate again moves it to the top. Nothing gets the key when no delegate is active.
// Delegates may add or remove delegates (themselves included) while handling a key.
#include <vector>

namespace engine {

class KeypadDelegate {
public:
    virtual ~KeypadDelegate();
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
    // A registered delegate that answers false is passed over (an older one gets the key).
    virtual bool isKeypadActive() const { return true; }
};

class KeypadDispatcher {
public:
    static KeypadDispatcher& getInstance();

    void addDelegate(KeypadDelegate* delegate);
    // Safe for a delegate that was never added.
    void removeDelegate(const KeypadDelegate* delegate);
    void removeAllDelegates();
    bool isRegistered(const KeypadDelegate* delegate) const;
    int getDelegateCount() const { return static_cast<int>(m_delegates.size()); }

    // Entry points for the shell and tests. Each returns whether a delegate got the key.
    bool dispatchBackClicked();
    bool dispatchMenuClicked();

private:
    KeypadDelegate* target() const;

    std::vector<KeypadDelegate*> m_delegates;  // oldest first
};

}  // namespace engine
