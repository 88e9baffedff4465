// Typed text: the engine hook, the layout text field and the text input box.
#include <gtest/gtest.h>

#include <vector>

#include "UITestSupport.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/TextField.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/TextLine.h"
#include "engine/ui/TouchGroup.h"

using namespace engine;
using namespace engine::ui;

namespace {

class TextInputTest : public uitest::UITest {};

// Turns the callbacks into one ordered list. The end and return entries read the text from the box
// itself, so the typed text must still be there when those callbacks run; the change entry uses
// the text passed in.
struct Recorder : EditBoxDelegate {
    std::vector<std::string> events;
    void editBoxEditingDidBegin(EditBox*) override { events.push_back("begin"); }
    void editBoxEditingDidEnd(EditBox* b) override { events.push_back("end " + b->getText()); }
    void editBoxTextChanged(EditBox*, const std::string& t) override {
        events.push_back("changed " + t);
    }
    void editBoxReturn(EditBox* b) override { events.push_back("return " + b->getText()); }
};

TEST_F(TextInputTest, LineCountsWholeCharactersAndKeepsToItsLimit) {
    TextLine line;
    // The limit counts characters, not bytes: "6元" takes four bytes in UTF-8 but only two of the
    // four places.
    line.setMaxLength(4);
    EXPECT_EQ(line.insert("6元"), "6元");
    // insert returns the part it really took. Dropping the newline and tab leaves "abcde", and
    // with two places free only "ab" goes in.
    EXPECT_EQ(line.insert("a\nb\tcde"), "ab") << "control characters are dropped, then the limit";
    EXPECT_EQ(line.getText(), "6元ab");
    EXPECT_EQ(line.getCharCount(), 4);
    line.deleteBackward();
    line.deleteBackward();
    EXPECT_EQ(line.getText(), "6元");
    line.deleteBackward();
    EXPECT_EQ(line.getText(), "6") << "the three-byte character goes whole";
    // The result says whether there was anything to delete: true for the last character, false on
    // the empty line.
    EXPECT_TRUE(line.deleteBackward());
    EXPECT_FALSE(line.deleteBackward());
}

TEST_F(TextInputTest, NothingAttachedTakesNothing) {
    // A false result tells the caller that no receiver was there to take the input.
    EXPECT_FALSE(TextInput::dispatchText("x"));
    EXPECT_FALSE(TextInput::dispatchKey(TextInputKey::Return));
}

TEST_F(TextInputTest, EditBoxReportsBeginChangesEndThenReturn) {
    std::vector<bool> ime;
    TextInput::setImeHook([&](bool open) { ime.push_back(open); });
    Recorder rec;
    auto box = EditBox::create(Size(640, 0), nullptr);
    box->setMaxLength(8);
    box->setDelegate(&rec);
    scene->addChild(box);
    // Starts editing directly, without a touch, so this test does not depend on position or
    // priority.
    box->touchDownAction();
    EXPECT_TRUE(box->isEditing());
    TextInput::dispatchText("4710");
    // Four of the eight places are taken, so only "6358" of this fits. The box reports one change
    // for the whole piece, not one for each character.
    TextInput::dispatchText("6358999");
    TextInput::dispatchKey(TextInputKey::Backspace);
    // Return closes the editing first, so the delegate hears the end before the return.
    TextInput::dispatchKey(TextInputKey::Return);
    EXPECT_EQ(rec.events,
              (std::vector<std::string>{"begin", "changed 4710", "changed 47106358",
                                        "changed 4710635", "end 4710635", "return 4710635"}));
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(ime, (std::vector<bool>{true, false}));
    // The hook is not tied to this test and holds a reference to the local `ime`. Left in place,
    // it would write to a vector that no longer exists.
    TextInput::setImeHook(nullptr);
}

TEST_F(TextInputTest, EditBoxTakesTouchesAtItsOwnPriority) {
    Recorder rec;
    auto box = EditBox::create(Size(200, 50), nullptr);
    box->setPosition(320, 480);
    box->setDelegate(&rec);
    // Lower than the group's -10000, so the box is asked before the group even though both are in
    // the scene.
    box->setTouchPriority(-100001);
    auto group = TouchGroup::create();
    group->setTouchPriority(-10000);
    scene->addChild(group);
    scene->addChild(box);
    tap({320, 480});
    EXPECT_TRUE(box->isEditing());
    EXPECT_EQ(rec.events, (std::vector<std::string>{"begin"}));
    // Removing the box ends the editing.
    box->removeFromParent();
    EXPECT_EQ(TextInput::getAttached(), nullptr);
    // Nothing was typed, so the entry has no text after "end ". Taking the box out of the scene
    // still reports the end to its delegate.
    EXPECT_EQ(rec.events.back(), "end ");
}

TEST_F(TextInputTest, TextFieldShowsPlaceholderAndTypesUntilReturn) {
    auto group = TouchGroup::create();
    auto field = TextField::create();
    field->setPlaceHolder("level");
    field->setTextAreaSize(Size(200, 40));
    // The limit has a switch of its own next to its value.
    field->setMaxLengthEnabled(true);
    field->setMaxLength(3);
    field->setPosition(320, 480);
    std::vector<TextFiledEventType> events;
    field->addEventListenerTextField([&](Ref*, TextFiledEventType t) { events.push_back(t); });
    group->addWidget(field);
    scene->addChild(group);

    tap({320, 480});
    ASSERT_TRUE(field->isAttached());
    // Five characters are sent and three fit. The event list below has a single insert for them,
    // and Return shows up only as the detach.
    TextInput::dispatchText("12345");
    EXPECT_EQ(field->getStringValue(), "123");
    TextInput::dispatchKey(TextInputKey::Backspace);
    TextInput::dispatchKey(TextInputKey::Return);
    EXPECT_FALSE(field->isAttached());
    EXPECT_EQ(field->getStringValue(), "12");
    EXPECT_EQ(events, (std::vector<TextFiledEventType>{
                          TEXTFIELD_EVENT_ATTACH_WITH_IME, TEXTFIELD_EVENT_INSERT_TEXT,
                          TEXTFIELD_EVENT_DELETE_BACKWARD, TEXTFIELD_EVENT_DETACH_WITH_IME}));
}

TEST_F(TextInputTest, AttachingAnotherReceiverEndsTheFirst) {
    Recorder rec;
    auto box = EditBox::create(Size(100, 20), nullptr);
    box->setDelegate(&rec);
    scene->addChild(box);
    box->touchDownAction();
    {
        // Lives in its own block so that the field is released while still attached.
        auto field = TextField::create();
        // There is one receiver at a time, so attaching the field makes the box finish its editing
        // at once.
        field->attachWithIME();
        EXPECT_EQ(rec.events.back(), "end ");
        EXPECT_TRUE(TextInput::dispatchText("x"));
        EXPECT_EQ(field->getStringValue(), "x");
    }
    // The field went while attached: nothing is typed into it any more.
    EXPECT_EQ(TextInput::getAttached(), nullptr);
    EXPECT_FALSE(TextInput::dispatchText("y"));
}

}  // namespace
