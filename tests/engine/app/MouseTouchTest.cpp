/*
 * Checks that mouse input arrives at a touch delegate as a single finger in design coordinates.
 * The mouse object receives window pixels, and the director's view settings turn them into design
 * space before the delegate logs them. A touch lives from a press to a release or cancel, and
 * input outside that span produces nothing.
 */
#include "engine/platform/MouseTouch.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Director.h"
#include "engine/touch/TouchDispatcher.h"

namespace {

using engine::Director;
using engine::Touch;
using engine::Vec2;

class Finger : public engine::TargetedTouchDelegate {
public:
    std::string log;
    bool onTouchBegan(Touch* t) override {
        note("began", t);
        // Accepting the touch is what makes the later moved, ended and cancelled calls come to
        // this delegate.
        return true;
    }
    void onTouchMoved(Touch* t) override { note("moved", t); }
    void onTouchEnded(Touch* t) override { note("ended", t); }
    void onTouchCancelled(Touch* t) override { note("cancelled", t); }

private:
    void note(const char* what, Touch* t) {
        // Coordinates are cut to whole numbers, which keeps the expected logs short; the positions
        // used here map to whole design units.
        log += std::string(what) + " " + std::to_string(t->getID()) + " " +
               std::to_string(static_cast<int>(t->getLocation().x)) + "," +
               std::to_string(static_cast<int>(t->getLocation().y)) + "; ";
    }
};

class MouseTouchTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::reset();
        // A 320x720 window showing the 640x960 design: scale 0.5, letterboxed by 120 px
        // above and below.
        Director::getInstance().setFrameSize({320, 720});
        Director::getInstance().setDesignResolutionSize(640, 960,
                                                        engine::ResolutionPolicy::ShowAll);
        Director::getInstance().getTouchDispatcher().addTargetedDelegate(&finger, 0, true);
    }
    // Runs before the fixture's members are destroyed, so the director is reset while the
    // registered finger still exists.
    void TearDown() override { Director::reset(); }
    Finger finger;
    engine::MouseTouch mouse;
};

TEST_F(MouseTouchTest, DragIsOneTouchInDesignSpace) {
    mouse.press({0, 120});  // top-left corner of the design space
    EXPECT_TRUE(mouse.isDown());
    mouse.move({0, 120});  // no motion: no event
    mouse.move({160, 360});
    // Design x is 320 / 0.5 = 640, and y is 960 - (600 - 120) / 0.5 = 0, since design y grows
    // upwards.
    mouse.release({320, 600});
    EXPECT_FALSE(mouse.isDown());
    EXPECT_EQ(finger.log, "began 0 0,960; moved 0 320,480; ended 0 640,0; ");
}

TEST_F(MouseTouchTest, ButtonUpMotionAndStrayReleaseAreIgnored) {
    mouse.move({10, 200});
    mouse.release({10, 200});
    mouse.cancel();
    EXPECT_EQ(finger.log, "");
}

TEST_F(MouseTouchTest, FocusLossCancelsAtTheLastPosition) {
    mouse.press({160, 360});
    mouse.cancel();
    mouse.release({0, 120});  // the release after the window came back: already over
    EXPECT_EQ(finger.log, "began 0 320,480; cancelled 0 320,480; ");
}

TEST_F(MouseTouchTest, SecondPressFinishesTheFirstTouch) {
    mouse.press({160, 360});
    // The first touch is cancelled where it last was, at 320,480, and not at the new press.
    mouse.press({0, 120});
    mouse.release({0, 120});
    EXPECT_EQ(finger.log, "began 0 320,480; cancelled 0 320,480; began 0 0,960; ended 0 0,960; ");
}

}  // namespace
