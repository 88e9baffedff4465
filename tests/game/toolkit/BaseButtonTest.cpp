/*
 * Drives a button with touches sent through the dispatcher and checks which handlers it calls and
 * how it looks. The fixture builds the button with two member handlers of an Owner, which writes
 * each call down as a short string, so a test can compare the whole sequence at once. Where a
 * touch must get past the button, a probe with a later priority stands behind it and counts what
 * reaches it. The remaining tests look at the scale and at the background sprite of each state.
 */
#include "toolkit/BaseButton.h"

#include <string>
#include <vector>

#include "ToolkitTestSupport.h"

namespace {

// What the level scene hands the factory: its own member handlers.
struct Owner {
    // The entry is the handler's name plus the event number, such as "down1" or "up32".
    void onDown(engine::Ref* sender, int event) { events.push_back("down" + note(sender, event)); }
    void onUp(engine::Ref* sender, int event) { events.push_back("up" + note(sender, event)); }
    std::string note(engine::Ref* sender, int event) const {
        // A call from any sender but the expected button gets a question mark, as in "down1?", so
        // a wrong sender fails the same string comparison.
        return std::to_string(event) + (sender == expected ? "" : "?");
    }
    // Set by place(), so a second button placed in the same test would take over as the expected
    // sender.
    engine::Ref* expected = nullptr;
    std::vector<std::string> events;
};

class BaseButtonTest : public toolkittest::ToolkitTest {
protected:
    static engine::RefPtr<engine::Scale9Sprite> background() {
        // Each call makes a new sprite, so place() hands the button two separate backgrounds.
        return engine::Scale9Sprite::create(engine::Rect(20, 20, 170, 100), "image/btn_bg.png");
    }
    // A 210 x 70 button centred at (320, 200).
    BaseButton* place(engine::Node* parent) {
        // The temporary references from background() live until the end of this statement, which
        // keeps the raw pointers valid for the whole call.
        auto b = BaseButton::button(background().get(), background().get(), engine::Size(210, 70),
                                    &owner, &Owner::onDown, &Owner::onUp);
        EXPECT_TRUE(b);
        b->setPosition(320, 200);
        // Comes before a probe at -128, as the lower number is asked first.
        b->setTouchPriority(-129);
        owner.expected = b.get();
        parent->addChild(b.get());
        // The local reference ends here; the parent keeps the button alive for the raw pointer
        // returned.
        return b.get();
    }
    Owner owner;
};

TEST_F(BaseButtonTest, DownOnTheBeginAndUpOnlyWhenTheTouchEndsInside) {
    BaseButton* b = place(scene.get());
    EXPECT_EQ(b->getContentSize(), engine::Size(210, 70));
    EXPECT_EQ(b->getBackgroundSpriteForState(BaseButton::STATE_NORMAL)->getContentSize(),
              engine::Size(210, 70));

    // The button covers x 215 to 425 and y 165 to 235. The touch ending at (400, 220) is therefore
    // still inside, although it has moved away from where it began.
    dispatcher().touchBegan(1, engine::Vec2(320, 200));
    EXPECT_EQ(owner.events, std::vector<std::string>{"down1"});
    EXPECT_TRUE(b->isHighlighted());
    dispatcher().touchEnded(1, engine::Vec2(400, 220));
    EXPECT_EQ(owner.events, (std::vector<std::string>{"down1", "up32"}));

    // Starts just inside the lower left corner and is then dragged to y 400, far above the top
    // edge at 235.
    dispatcher().touchBegan(2, engine::Vec2(220, 170));
    dispatcher().touchMoved(2, engine::Vec2(320, 400));
    dispatcher().touchEnded(2, engine::Vec2(320, 400));  // lifted outside: no up
    EXPECT_EQ(owner.events, (std::vector<std::string>{"down1", "up32", "down1"}));
    EXPECT_FALSE(b->isHighlighted());

    tap(engine::Vec2(100, 200));  // beside it
    EXPECT_EQ(owner.events.size(), 3u);
}

TEST_F(BaseButtonTest, DoesNotGrowWhilePressedUnlessZoomIsOn) {
    BaseButton* b = place(scene.get());
    // A scale other than 1 shows whether the button works from its own scale or from a fixed one.
    b->setScale(0.8f);
    dispatcher().touchBegan(1, engine::Vec2(320, 200));
    EXPECT_FLOAT_EQ(b->getScale(), 0.8f);
    dispatcher().touchEnded(1, engine::Vec2(320, 200));

    b->setZoomOnTouchDown(true);  // the engine's usual behaviour, for contrast
    dispatcher().touchBegan(1, engine::Vec2(320, 200));
    // The zoom multiplies the scale the button had, and the release must bring back 0.8 rather
    // than 1.
    EXPECT_FLOAT_EQ(b->getScale(), 0.8f * BaseButton::kZoomScale);
    dispatcher().touchEnded(1, engine::Vec2(320, 200));
    EXPECT_FLOAT_EQ(b->getScale(), 0.8f);
}

TEST_F(BaseButtonTest, TakesNoTouchWhileItOrAParentIsHiddenOrWhileDisabled) {
    auto panel = engine::Node::create();
    scene->addChild(panel.get());
    BaseButton* b = place(panel.get());
    // Stands behind the button and counts the touches that the button lets through.
    toolkittest::Probe* board = probeAt(-128);

    // Each obstacle is undone before the next is set, so every tap is refused for one reason only.
    b->setVisible(false);
    tap(engine::Vec2(320, 200));
    b->setVisible(true);
    panel->setVisible(false);
    tap(engine::Vec2(320, 200));
    panel->setVisible(true);
    b->setEnabled(false);
    tap(engine::Vec2(320, 200));
    EXPECT_TRUE(owner.events.empty());
    EXPECT_EQ(board->began, 3);
    EXPECT_EQ(b->getState(), BaseButton::STATE_DISABLED);

    b->setEnabled(true);
    tap(engine::Vec2(320, 200));
    // One tap that is accepted makes two entries, a down and an up.
    EXPECT_EQ(owner.events.size(), 2u);
    EXPECT_EQ(board->began, 3);  // swallowed
}

TEST_F(BaseButtonTest, ShowsTheHighlightedBackgroundWhilePressed) {
    BaseButton* b = place(scene.get());
    engine::Scale9Sprite* normal = b->getBackgroundSpriteForState(BaseButton::STATE_NORMAL);
    engine::Scale9Sprite* pressed = b->getBackgroundSpriteForState(BaseButton::STATE_HIGHLIGHTED);
    // The visibility checks below mean something only if the two states have different sprites.
    ASSERT_NE(normal, pressed);
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(pressed->isVisible());
    dispatcher().touchBegan(1, engine::Vec2(320, 200));
    EXPECT_FALSE(normal->isVisible());
    EXPECT_TRUE(pressed->isVisible());
    dispatcher().touchEnded(1, engine::Vec2(320, 200));
    EXPECT_TRUE(normal->isVisible());
}

TEST_F(BaseButtonTest, OneBackgroundMayServeBothStates) {
    auto bg = background();
    auto b = BaseButton::button(bg.get(), bg.get(), engine::Size(100, 50), nullptr, nullptr);
    ASSERT_TRUE(b);
    // The shared sprite is added once, and hiding the background of the other state must not hide
    // it.
    EXPECT_EQ(b->getChildrenCount(), 1);
    EXPECT_TRUE(bg->isVisible());
    // Without a background no button is made, and the result is null.
    EXPECT_FALSE(BaseButton::create(nullptr));
}

}  // namespace
