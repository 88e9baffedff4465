/*
 * Checks who receives the back and menu keys when several delegates are registered with the shared
 * dispatcher. The delegates append their name and the key to one log, so the log's order shows who
 * answered and when. Registration acts as a stack: the newest active delegate gets the key and the
 * others do not see it. Delegates may also change the registration while they handle a key.
 */
#include "engine/platform/Keypad.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using engine::KeypadDelegate;
using engine::KeypadDispatcher;

class Keys : public KeypadDelegate {
public:
    Keys(std::string name, std::string* log) : m_name(std::move(name)), m_log(log) {}
    void keyBackClicked() override {
        *m_log += m_name + "b ";
        // Runs after the log entry, so the entry is in place before the callback changes who is
        // registered.
        if (onBack) onBack();
    }
    void keyMenuClicked() override { *m_log += m_name + "m "; }
    bool isKeypadActive() const override { return active; }

    bool active = true;
    std::function<void()> onBack;

private:
    std::string m_name;
    std::string* m_log;
};

class KeypadTest : public ::testing::Test {
protected:
    // The dispatcher is shared by the whole process, so it is emptied before and after a test;
    // leftovers would take the keys of the next one.
    void SetUp() override { KeypadDispatcher::getInstance().removeAllDelegates(); }
    void TearDown() override { KeypadDispatcher::getInstance().removeAllDelegates(); }
    KeypadDispatcher& kd = KeypadDispatcher::getInstance();
    std::string log;
};

TEST_F(KeypadTest, NoDelegateNobodyGetsTheKey) {
    EXPECT_FALSE(kd.dispatchBackClicked());
    EXPECT_FALSE(kd.dispatchMenuClicked());
}

TEST_F(KeypadTest, LastRegisteredActiveDelegateGetsTheKey) {
    Keys screen("screen", &log), popup("popup", &log);
    kd.addDelegate(&screen);
    kd.addDelegate(&popup);
    EXPECT_TRUE(kd.dispatchBackClicked());
    EXPECT_TRUE(kd.dispatchMenuClicked());
    popup.active = false;  // passed over: the older one answers
    EXPECT_TRUE(kd.dispatchBackClicked());
    screen.active = false;
    EXPECT_FALSE(kd.dispatchBackClicked());
    EXPECT_EQ(log, "popupb popupm screenb ");
}

TEST_F(KeypadTest, RegisteringAgainMovesToTheTopOnce) {
    Keys a("a", &log), b("b", &log);
    kd.addDelegate(&a);
    kd.addDelegate(&b);
    kd.addDelegate(&a);
    // Adding a again moves it above b without a second entry, so one removal is enough to let b
    // answer next.
    EXPECT_EQ(kd.getDelegateCount(), 2);
    kd.dispatchBackClicked();
    kd.removeDelegate(&a);
    kd.dispatchBackClicked();
    kd.removeDelegate(&a);  // twice, and never-added, are harmless
    kd.removeDelegate(nullptr);
    kd.addDelegate(nullptr);
    EXPECT_EQ(kd.getDelegateCount(), 1);
    EXPECT_EQ(log, "ab bb ");
}

// Three presses reach three delegates in turn. The dialog added during the first press must not
// receive that same press, or the log would show dialogb too early.
TEST_F(KeypadTest, PopupThatClosesOnBackHandsTheKeyBack) {
    Keys screen("screen", &log), popup("popup", &log), dialog("dialog", &log);
    kd.addDelegate(&screen);
    kd.addDelegate(&popup);
    // The popup closes itself and opens a dialog while it handles the key.
    popup.onBack = [&] {
        kd.removeDelegate(&popup);
        kd.addDelegate(&dialog);
    };
    dialog.onBack = [&] { kd.removeDelegate(&dialog); };
    EXPECT_TRUE(kd.dispatchBackClicked());
    EXPECT_TRUE(kd.dispatchBackClicked());
    EXPECT_TRUE(kd.dispatchBackClicked());
    EXPECT_EQ(log, "popupb dialogb screenb ");
}

// Keys declares no destructor, so the unregistering has to come from the base class.
TEST_F(KeypadTest, DestroyedDelegateUnregisters) {
    {
        Keys gone("gone", &log);
        kd.addDelegate(&gone);
        EXPECT_TRUE(kd.isRegistered(&gone));
    }
    EXPECT_EQ(kd.getDelegateCount(), 0);
    EXPECT_FALSE(kd.dispatchBackClicked());
}

}  // namespace
