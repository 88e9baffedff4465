// The typed-text hook.
#include "engine/ui/TextInput.h"

namespace engine {

namespace {

// Routes typed text and editing keys to the one attached receiver and reports the start and end of
// typing to the shell's hook. All calls share this single state. The receiver pointer does not own
// its object, which is why the receiver's destructor clears it.
struct State {
    TextInputReceiver* attached = nullptr;
    TextInput::ImeHook hook;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

TextInputReceiver::~TextInputReceiver() {
    // A receiver that goes while attached must not be typed into afterwards.
    if (state().attached == this) {
        // onDetachedFromIME is not called here: the derived part is already destroyed, so only the
        // base version could run.
        state().attached = nullptr;
        if (state().hook) state().hook(false);
    }
}

void TextInput::attach(TextInputReceiver* receiver) {
    State& s = state();
    if (s.attached == receiver) return;
    // Moving from one receiver to another sends no hook(false) in between, only the hook(true)
    // below.
    if (TextInputReceiver* old = s.attached) {
        s.attached = nullptr;
        old->onDetachedFromIME();
    }
    s.attached = receiver;
    if (receiver && s.hook) s.hook(true);
}

void TextInput::detach(TextInputReceiver* receiver) {
    State& s = state();
    if (!receiver || s.attached != receiver) return;
    // Cleared before the calls below, so code they run already sees that nothing is attached.
    s.attached = nullptr;
    if (s.hook) s.hook(false);
    receiver->onDetachedFromIME();
}

TextInputReceiver* TextInput::getAttached() {
    return state().attached;
}

bool TextInput::dispatchText(const std::string& utf8) {
    TextInputReceiver* r = state().attached;
    if (!r) return false;
    r->insertText(utf8);
    return true;
}

bool TextInput::dispatchKey(TextInputKey key) {
    TextInputReceiver* r = state().attached;
    if (!r) return false;
    switch (key) {
        case TextInputKey::Backspace:
            r->deleteBackward();
            break;
        case TextInputKey::Return:
            r->onReturnKey();
            break;
        case TextInputKey::Escape:
            detach(r);
            break;
    }
    return true;
}

void TextInput::setImeHook(ImeHook hook) {
    state().hook = std::move(hook);
}

}  // namespace engine
