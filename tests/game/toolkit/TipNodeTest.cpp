/*
 * Checks the toast tips: their box and wrapping, their rise and removal over time, and the
 * class-wide list of live tips. A tip is listed from the moment it is built and drops out when it
 * has run its time, is destroyed, or its parent leaves the scene. haveSameTip looks for a tag in
 * that list, so a caller asks it first and shows a message only when the answer is no. Time passes
 * only through run(), at 60 frames per second.
 */
#include "toolkit/TipNode.h"

#include <optional>
#include <string>

#include "ToolkitTestSupport.h"

namespace {

class TipNodeTest : public toolkittest::ToolkitTest {
protected:
    // The returned pointer owns nothing: the parent holds the tip, so it must not be used once the
    // tip has gone.
    TipNode* showTip(const std::string& text, engine::Node* parent,
                     int tag = engine::kNodeTagInvalid) {
        TipNode* tip = TipNode::show(text, parent, tag);
        EXPECT_NE(tip, nullptr);
        return tip;
    }
    // The button that opens a message and must not stack it.
    void pressMessageButton() {
        if (!TipNode::haveSameTip(120)) showTip("not yet", scene.get(), 120);
    }
    // Counts direct children only, which is where show() puts a tip.
    int tipsIn(engine::Node* parent) const {
        int n = 0;
        for (const auto& child : parent->getChildren())
            if (dynamic_cast<TipNode*>(child.get())) ++n;
        return n;
    }
    // Lays the text out without a wrap width, in the tip's font size, to get its natural width on
    // one line. A label that could not be made counts as 0.
    static float measure(const std::string& text) {
        auto label = engine::LabelTTF::create(text, "Arial", TipNode::kFontSize);
        return label ? label->getContentSize().width : 0;
    }
    // A two-word text of exactly this width in the tip's font, if the font allows one.
    static std::optional<std::string> textOfWidth(float width) {
        // The run of e's sets the rough width and up to 11 narrow i's tune it: words 2 and pad 3
        // try "tips eeiii". The space gives the wrapping a place to break. Widths are compared
        // exactly, so a font may offer no match.
        for (int words = 1; words < 60; ++words) {
            std::string text = "tips " + std::string(words, 'e');
            for (int pad = 0; pad < 12; ++pad, text += 'i')
                if (measure(text) == width) return text;
        }
        return std::nullopt;
    }
};

TEST_F(TipNodeTest, BoxIsTheTextPlusFiftyEachWayCentredWhereTheCallerPutIt) {
    TipNode* tip = showTip("Hello", scene.get());
    const engine::Size text = tip->getLabel()->getContentSize();
    ASSERT_GT(text.width, 0);
    const engine::Size box = tip->getBox()->getContentSize();
    EXPECT_FLOAT_EQ(box.width, text.width + 50);
    EXPECT_FLOAT_EQ(box.height, text.height + 50);
    EXPECT_EQ(tip->getContentSize(), box);
    EXPECT_EQ(tip->getContent(), tip->getBox());
    // The box's own middle, taken to world space, must be the middle of the 640 x 960 screen.
    const engine::Vec2 boxCentre =
        tip->getBox()->convertToWorldSpace(engine::Vec2(box.width / 2, box.height / 2));
    EXPECT_NEAR(boxCentre.x, 320, 0.01);
    EXPECT_NEAR(boxCentre.y, 480, 0.01);
    const engine::Vec2 labelCentre = tip->getLabel()->convertToWorldSpaceAR(engine::Vec2());
    EXPECT_NEAR(labelCentre.x, 320, 0.01);
    EXPECT_NEAR(labelCentre.y, 480, 0.01);
    EXPECT_EQ(tip->getLocalZOrder(), 10000);
    EXPECT_EQ(tip->getLabel()->getColor(), (engine::Color3B{156, 81, 0}));
}

TEST_F(TipNodeTest, WrapsOnlyTextsWiderThan450) {
    const std::optional<std::string> at450 = textOfWidth(450);
    const std::optional<std::string> at451 = textOfWidth(451);
    // Skips instead of failing, because glyph widths depend on the font of the machine.
    if (!at450 || !at451) GTEST_SKIP() << "the installed font offers no texts of 450 and 451";

    TipNode* fits = showTip(*at450, scene.get());
    EXPECT_EQ(fits->getLabel()->getLineCount(), 1);
    EXPECT_EQ(fits->getLabel()->getDimensions().width, 0);  // laid out without a wrap width
    // The text's 450 plus the box's 50. The wrapped tip below has the same width because its label
    // is 450 wide too, and only its height grows.
    EXPECT_FLOAT_EQ(fits->getContentSize().width, 500);

    TipNode* wraps = showTip(*at451, scene.get());
    EXPECT_EQ(wraps->getLabel()->getLineCount(), 2);
    EXPECT_EQ(wraps->getLabel()->getDimensions().width, 450);
    EXPECT_FLOAT_EQ(wraps->getContentSize().width, 500);
    EXPECT_GT(wraps->getContentSize().height, fits->getContentSize().height + 20);
}

TEST_F(TipNodeTest, RisesSeventyUnitsAndGoesAfterOneAndAHalfSeconds) {
    TipNode* tip = showTip("Got it", scene.get());
    // Half of the 1.5 seconds gives half of the 70 units, so the rise has constant speed. The next
    // two runs end at 1.45 and 1.55 seconds, one on each side of the removal.
    run(0.75f);
    EXPECT_NEAR(tip->getPositionY(), 480 + 35, 0.5);
    run(0.7f);
    EXPECT_EQ(tipsIn(scene.get()), 1);
    run(0.1f);
    EXPECT_EQ(tipsIn(scene.get()), 0);
    EXPECT_FALSE(TipNode::hasTipList());
}

TEST_F(TipNodeTest, TheSameMessageTwiceShowsOneTipAndANewOneOnceItHasGone) {
    EXPECT_FALSE(TipNode::haveSameTip(120));
    pressMessageButton();
    run(0.5f);
    pressMessageButton();
    EXPECT_EQ(tipsIn(scene.get()), 1);
    // Now 1.6 seconds in. A second tip opened by the press at 0.5 would have lasted until 2.0, so
    // the zero count also shows that none was opened.
    run(1.1f);
    EXPECT_EQ(tipsIn(scene.get()), 0);
    EXPECT_FALSE(TipNode::haveSameTip(120));
    pressMessageButton();
    EXPECT_EQ(tipsIn(scene.get()), 1);
    EXPECT_TRUE(TipNode::haveSameTip(120));
    EXPECT_FALSE(TipNode::haveSameTip(121));
}

TEST_F(TipNodeTest, TheListGoesWithItsLastTipAndComesBackWithTheNext) {
    EXPECT_FALSE(TipNode::hasTipList());
    showTip("one", scene.get());
    showTip("two", scene.get());
    EXPECT_EQ(TipNode::getTipList().size(), 2u);
    run(1.6f);
    EXPECT_FALSE(TipNode::hasTipList());
    showTip("three", scene.get());
    ASSERT_TRUE(TipNode::hasTipList());
    // Only the new tip counts: a size of 3 would mean the first two were still listed.
    EXPECT_EQ(TipNode::getTipList().size(), 1u);
}

TEST_F(TipNodeTest, ShowingWithoutAParentShowsNothing) {
    EXPECT_EQ(TipNode::show("lost", nullptr, 120), nullptr);
    EXPECT_FALSE(TipNode::haveSameTip(120));
    EXPECT_TRUE(logged("no parent"));
}

TEST_F(TipNodeTest, ATipNeverAddedToTheSceneDoesNotStayListed) {
    {
        // This is the only reference, so the tip dies at the closing brace. Being listed does not
        // keep it alive.
        auto tip = TipNode::create();
        tip->setString("dropped");
        tip->setTag(120);
        EXPECT_TRUE(TipNode::haveSameTip(120));  // live from the moment it is built
    }
    EXPECT_FALSE(TipNode::haveSameTip(120));
    EXPECT_FALSE(TipNode::hasTipList());
}

TEST_F(TipNodeTest, LeavesTheListWhenItsParentLeavesTheSceneEarly) {
    auto hud = engine::Node::create();
    scene->addChild(hud.get());
    showTip("on the hud", hud.get(), 120);
    run(0.2f);
    // The local reference keeps the hud itself alive, so the tip is unlisted for leaving the scene
    // and not because the hud was destroyed.
    hud->removeFromParent();
    EXPECT_FALSE(TipNode::haveSameTip(120));
    EXPECT_FALSE(TipNode::hasTipList());
}

TEST_F(TipNodeTest, WithADelayTheBoxFadesWhileRisingAndTheTipGoesAtTheEnd) {
    TipNode* tip = showTip("Five seconds", scene.get(), 120);
    tip->setDelay(5);
    run(2.5f);
    // With a delay the box moves inside the tip. It starts at half the tip's height, so for a tip
    // 90 high it would be at 45 + 35 = 80 halfway through the 5 seconds.
    EXPECT_NEAR(tip->getBox()->getPositionY() - tip->getContentSize().height / 2, 35, 0.5);
    EXPECT_FLOAT_EQ(tip->getPositionY(), 480);  // its own rise was replaced
    EXPECT_NEAR(tip->getBox()->getOpacity(), 128, 3);
    EXPECT_NEAR(tip->getLabel()->getDisplayedOpacity(), 128, 3);  // the text fades with it
    // Reaches 4.9 seconds, just before the end; the next run passes it at 5.1.
    run(2.4f);
    EXPECT_EQ(tipsIn(scene.get()), 1);
    run(0.2f);
    EXPECT_EQ(tipsIn(scene.get()), 0);
    EXPECT_FALSE(TipNode::haveSameTip(120));
}

}  // namespace
