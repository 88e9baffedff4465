/*
 * Checks how a dialog box lays out its background, face and text, and how it types a text and
 * swaps the face. The layout follows from three inputs: the box size, the four margins and the
 * size and position of the face; the text area is what they leave over. The box hands its text to
 * a BaseLabel and is over when that text is fully shown. Timed behaviour is driven by explicit
 * steps, so the expected positions and scales follow from the step lengths.
 */
#include "toolkit/BaseDialog.h"

#include "ToolkitTestSupport.h"

namespace {

class BaseDialogTest : public toolkittest::ToolkitTest {
protected:
    // Built in the owners' order; the face pictures of the game are 160 units square.
    BaseDialog* box(int face, int position) {
        auto dialog = BaseDialog::create();
        EXPECT_TRUE(dialog);
        // The face is set before the dialog enters the scene; the layout does not wait for a
        // running scene.
        dialog->setDialogFace(face, position);
        scene->addChild(dialog.get());
        // The scene holds the dialog from here on, so the raw pointer outlives the local
        // reference.
        return dialog.get();
    }
};

// One row of the layout table: the position asked for, then the expected anchor and place of the
// face and the text area as x, y, width, height.
struct FacePlace {
    int position;
    engine::Vec2 anchor;
    engine::Vec2 at;
    engine::Rect text;
};

class BaseDialogGeometryTest : public BaseDialogTest,
                               public ::testing::WithParamInterface<FacePlace> {};

// The default 400 x 150 box with 20-unit margins and a 160-unit face.
TEST_P(BaseDialogGeometryTest, PlacesTheFaceAndTheTextArea) {
    const FacePlace& c = GetParam();
    BaseDialog* dialog = box(1, c.position);
    ASSERT_NE(dialog->getFace(), nullptr);
    ASSERT_EQ(dialog->getFace()->getContentSize(), engine::Size(160, 160));
    EXPECT_EQ(dialog->getFace()->getAnchorPoint(), c.anchor);
    EXPECT_EQ(dialog->getFace()->getPosition(), c.at);
    // Between the background at -2 and the text at 1.
    EXPECT_EQ(dialog->getFace()->getLocalZOrder(), -1);
    EXPECT_EQ(dialog->getTextRect(), c.text);
}

// Positions 0 and 1 stand the face on the top edge of the box, so the text gets everything inside
// the margins: 400 - 40 = 360 by 150 - 40 = 110. Inside left, the face is centred at 20 + 80 = 100
// and the text starts after it and a gap of 10, at 20 + 160 + 10 = 190, leaving 400 - 20 - 190 =
// 190. Inside right mirrors this with the centre at 300.
INSTANTIATE_TEST_SUITE_P(
    FourPlaces, BaseDialogGeometryTest,
    ::testing::Values(
        FacePlace{0, {0, 0}, {0, 150}, {20, 20, 360, 110}},
        FacePlace{1, {1, 0}, {400, 150}, {20, 20, 360, 110}},
        FacePlace{2, {0.5f, 0.5f}, {100, 75}, {190, 20, 190, 110}},
        FacePlace{3, {0.5f, 0.5f}, {300, 75}, {20, 20, 190, 110}},
        FacePlace{7, {0.5f, 0.5f}, {100, 75}, {190, 20, 190, 110}}));  // unknown: inside left

TEST_F(BaseDialogTest, TheBackgroundSetsTheSizeAndTheEdgesTheMargins) {
    auto dialog = BaseDialog::create();
    dialog->setDialogBG("image/dialog_bg.png", engine::Rect(40, 40, 48, 48),
                        engine::Size(500, 200));
    // The margins go in the order left, top, right, bottom. The face centre is then 500 - 15 - 80
    // = 405, the text width 405 - 80 - 10 - 30 = 285 and its height 200 - 10 - 5 = 185, starting 5
    // above the bottom.
    dialog->setDialogEdge(30, 10, 15, 5);
    dialog->setDialogFace(2, BaseDialog::FACE_INSIDE_RIGHT);
    EXPECT_EQ(dialog->getDialogSize(), engine::Size(500, 200));
    EXPECT_EQ(dialog->getContentSize(), engine::Size(500, 200));
    ASSERT_NE(dialog->getBackground(), nullptr);
    EXPECT_EQ(dialog->getBackground()->getLocalZOrder(), -2);
    EXPECT_EQ(dialog->getBackground()->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(dialog->getFace()->getPosition(), engine::Vec2(405, 100));
    EXPECT_EQ(dialog->getTextRect(), engine::Rect(30, 5, 285, 185));

    auto other = engine::Node::create();
    other->setContentSize(engine::Size(300, 120));
    // Any node can serve as background, and the box takes over its content size.
    dialog->setDialogBG(other.get());
    EXPECT_EQ(dialog->getDialogSize(), engine::Size(300, 120));
    int backgrounds = 0;
    // Each comparison adds 0 or 1; a total of 1 shows that the earlier background was removed and
    // not just covered.
    for (const auto& child : dialog->getChildren()) backgrounds += child->getLocalZOrder() == -2;
    EXPECT_EQ(backgrounds, 1);
}

TEST_F(BaseDialogTest, ATextShownWholeIsOverAtOnce) {
    BaseDialog* dialog = box(0, BaseDialog::FACE_INSIDE_LEFT);
    // A box without a text does not count as over, so code waiting for the end must set a text
    // first.
    EXPECT_FALSE(dialog->isOver());
    dialog->setOver();  // nothing to finish yet
    dialog->setDialogText("Ready?", false);
    EXPECT_TRUE(dialog->isOver());
    BaseLabel* text = dialog->getText();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "Ready?");
    EXPECT_EQ(text->getAnchorPoint(), engine::Vec2(0, 1));
    EXPECT_EQ(text->getPosition(), engine::Vec2(190, 130));  // the text area's top left
    // Only the width is taken from the text area; the height of 0 does not pass on the area's 110.
    EXPECT_EQ(text->getDimensions(), engine::Size(190, 0));
    EXPECT_EQ(text->getFontSize(), 30);
    EXPECT_EQ(text->getColor(), engine::Color3B::BLACK);
    EXPECT_EQ(text->getHorizontalAlignment(), engine::TextHAlignment::LEFT);
    EXPECT_EQ(text->getLocalZOrder(), 1);
}

TEST_F(BaseDialogTest, ATypedTextTypesAtAFifthOfASecondPerCharacterAndCanBeFinished) {
    BaseDialog* dialog = box(0, BaseDialog::FACE_INSIDE_LEFT);
    dialog->setDialogText("小熊来了", true);
    step(0.2f, 3);
    EXPECT_FALSE(dialog->isOver());
    // The position counts bytes. Three steps show three characters of three bytes each, 9 of the
    // 12 bytes.
    EXPECT_EQ(dialog->getText()->getShowPosition(), 9);
    dialog->setOver();
    EXPECT_TRUE(dialog->isOver());
    EXPECT_EQ(dialog->getText()->getString(), "小熊来了");

    dialog->setDialogText("next line", true);  // replaces the earlier text
    int texts = 0;
    // Counts the labels by type, so a leftover of the first text would make it 2.
    for (const auto& child : dialog->getChildren())
        texts += dynamic_cast<BaseLabel*>(child.get()) != nullptr;
    EXPECT_EQ(texts, 1);
    // The finished state belongs to the old text and must not carry over to the new one.
    EXPECT_FALSE(dialog->isOver());
}

TEST_F(BaseDialogTest, ChangeFaceFlipsTheOldFaceShutAndTheNewOneOpen) {
    BaseDialog* dialog = box(1, BaseDialog::FACE_INSIDE_RIGHT);
    engine::Sprite* first = dialog->getFace();
    // Asking for the face already shown starts no flip.
    dialog->changeFace(1);
    EXPECT_EQ(first->getNumberOfRunningActions(), 0);

    dialog->changeFace(4);
    step(0.1f);
    // Shutting takes 0.2 seconds, so after 0.1 the width is halved while the height stays.
    EXPECT_NEAR(first->getScaleX(), 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(first->getScaleY(), 1.0f);
    step(0.1f);
    EXPECT_TRUE(logged("onChangeFaceActionEnd"));
    EXPECT_EQ(dialog->getFaceNumber(), 4);
    engine::Sprite* second = dialog->getFace();
    // The old face has left the dialog by now, so its pointer is only compared and no longer
    // followed.
    ASSERT_NE(second, first);
    EXPECT_EQ(second->getParent(), dialog);
    EXPECT_EQ(second->getPosition(), engine::Vec2(300, 75));
    // The new face starts with no width in the same frame that ends the old one, and opens from
    // there.
    EXPECT_FLOAT_EQ(second->getScaleX(), 0.0f);
    step(0.2f);
    step(0.2f);
    EXPECT_FLOAT_EQ(second->getScaleX(), 1.0f);
    int faces = 0;
    for (const auto& child : dialog->getChildren()) faces += child->getLocalZOrder() == -1;
    EXPECT_EQ(faces, 1);
#ifndef NDEBUG
    ASSERT_EQ(second->getChildrenCount(), 1);  // the face number, for whoever writes dialogue
    auto* number = dynamic_cast<engine::LabelTTF*>(second->getChildren().front().get());
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->getString(), "4");
#else
    // Builds with NDEBUG carry no number on the face.
    EXPECT_EQ(second->getChildrenCount(), 0);
#endif
}

TEST_F(BaseDialogTest, AMissingFacePictureLeavesAFaceOfNoSize) {
    BaseDialog* dialog = box(999, BaseDialog::FACE_INSIDE_LEFT);
    EXPECT_TRUE(logged("face_999.png"));
    ASSERT_NE(dialog->getFace(), nullptr);
    // A face of width 0 still keeps the gap: the text starts at 20 + 0 + 10 = 30 and is 400 - 20 -
    // 30 = 350 wide.
    EXPECT_EQ(dialog->getTextRect(), engine::Rect(30, 20, 350, 110));
}

}  // namespace
