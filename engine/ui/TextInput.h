#pragma once
// The engine's hook for typed text. One receiver (a text field or an input box that is
// being edited) is attached at a time; the shell passes what the keyboard types to
// dispatchText (SDL's text-input events, UTF-8) and the editing keys to dispatchKey. The
// shell also learns through the IME hook when typing starts and stops, to switch the
// platform's text input (the on-screen keyboard on a phone) on and off.
#include <functional>
#include <string>

namespace engine {

enum class TextInputKey { Backspace, Return, Escape };

class TextInputReceiver {
public:
    virtual ~TextInputReceiver();
    virtual void insertText(const std::string& utf8) = 0;
    virtual void deleteBackward() = 0;
    virtual void onReturnKey() {}
    // Another receiver was attached, or detach() was called: editing has ended.
    virtual void onDetachedFromIME() {}
};

class TextInput {
public:
    // Attaching a new receiver detaches the old one first.
    static void attach(TextInputReceiver* receiver);
    // Does nothing unless `receiver` is the attached one.
    static void detach(TextInputReceiver* receiver);
    static TextInputReceiver* getAttached();
    static bool isActive() { return getAttached() != nullptr; }

    // Entry points for the shell; false when nothing is attached.
    static bool dispatchText(const std::string& utf8);
    // Backspace deletes the last character, Return ends the line, Escape stops editing.
    static bool dispatchKey(TextInputKey key);

    // Called with true when a receiver is attached and false when editing ends.
    using ImeHook = std::function<void(bool open)>;
    static void setImeHook(ImeHook hook);
};

}  // namespace engine
