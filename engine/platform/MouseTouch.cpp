#include "engine/platform/MouseTouch.h"

#include "engine/scene/Director.h"
#include "engine/touch/TouchDispatcher.h"

namespace engine {

namespace {
TouchDispatcher& dispatcher() {
    return Director::getInstance().getTouchDispatcher();
}
Vec2 toDesign(Vec2 pixel) {
    return Director::getInstance().convertToGL(pixel);
}
}  // namespace

void MouseTouch::press(Vec2 framePixel) {
    // A second press without a release (the release went to another window): finish the
    // old touch first so the dispatcher never sees touch 0 begin twice.
    if (m_down) cancel();
    m_down = true;
    m_last = framePixel;
    dispatcher().touchBegan(kTouchId, toDesign(framePixel));
}

void MouseTouch::move(Vec2 framePixel) {
    if (!m_down || framePixel == m_last) return;
    m_last = framePixel;
    dispatcher().touchMoved(kTouchId, toDesign(framePixel));
}

void MouseTouch::release(Vec2 framePixel) {
    if (!m_down) return;
    m_down = false;
    m_last = framePixel;
    dispatcher().touchEnded(kTouchId, toDesign(framePixel));
}

void MouseTouch::cancel() {
    if (!m_down) return;
    m_down = false;
    dispatcher().touchCancelled(kTouchId, toDesign(m_last));
}

}  // namespace engine
