#pragma once
// The desktop's stand-in for a finger: the left mouse button is touch 0. Pressing begins
// the touch, moving with the button held moves it, releasing ends it. A touch that is
// still down when the window loses the mouse (focus lost, minimised) is cancelled, so no
// handler waits for an end that never comes. Positions are window pixels (origin top-left)
// and reach the director's touch dispatcher in design space (Director::convertToGL).
#include "engine/base/Types.h"

namespace engine {

class MouseTouch {
public:
    static constexpr int kTouchId = 0;

    void press(Vec2 framePixel);
    // Ignored while the button is up, and when the pointer has not moved.
    void move(Vec2 framePixel);
    void release(Vec2 framePixel);
    // Cancels a touch in progress at its last position; nothing when the button is up.
    void cancel();
    bool isDown() const { return m_down; }

private:
    bool m_down = false;
    Vec2 m_last;
};

}  // namespace engine
