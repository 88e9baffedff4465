/*
 * Checks the application's life cycle through a subclass that writes one letter per hook: L for
 * launch, B for background, F for foreground. The order of the letters shows which window events
 * got through to the hooks. The instance pointer follows the object's lifetime, so each test
 * builds its own application on the stack.
 */
#include "engine/platform/Application.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class RecordingApp : public engine::Application {
public:
    bool answer = true;
    std::string calls;
    bool applicationDidFinishLaunching() override {
        calls += "L";
        return answer;
    }
    void applicationDidEnterBackground() override { calls += "B"; }
    void applicationWillEnterForeground() override { calls += "F"; }
};

TEST(Application, InstanceIsTheLiveApplication) {
    EXPECT_EQ(engine::Application::getInstance(), nullptr);
    {
        RecordingApp app;
        EXPECT_EQ(engine::Application::getInstance(), &app);
    }
    EXPECT_EQ(engine::Application::getInstance(), nullptr);
}

TEST(Application, LaunchRunsOnceAndKeepsItsAnswer) {
    RecordingApp app;
    app.answer = false;
    EXPECT_FALSE(app.launch());
    app.answer = true;
    // The hook would now say true, but the first answer is kept and the hook is not called again.
    EXPECT_FALSE(app.launch());
    EXPECT_EQ(app.calls, "L");
    EXPECT_TRUE(app.hasLaunched());
}

TEST(Application, WindowEventsBecomeStrictPairs) {
    RecordingApp app;
    // Nothing happens before the launch, and a foreground needs a background first.
    app.enterBackground();
    app.enterForeground();
    // Events before the launch are dropped, not saved up for later.
    EXPECT_EQ(app.calls, "");
    ASSERT_TRUE(app.launch());
    app.enterForeground();
    // Minimising an unfocused window sends two "away" events, restoring it two "back" ones.
    app.enterBackground();
    app.enterBackground();
    EXPECT_TRUE(app.isInBackground());
    app.enterForeground();
    app.enterForeground();
    app.enterBackground();
    app.enterForeground();
    // The repeated away and back events add no letter.
    EXPECT_EQ(app.calls, "LBFBF");
    EXPECT_FALSE(app.isInBackground());
}

}  // namespace
