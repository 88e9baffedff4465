// Layout files: the widget tree they give, finding widgets, refusing malformed files.
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UIHelper.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Adds nothing to the shared fixture; it gives these tests a suite name of their own while they
// use its `logged` text.
class LayoutReaderTest : public uitest::UITest {};

TEST_F(LayoutReaderTest, WidgetsAreFoundByTagAndByNameAnywhereInTheTree) {
    RefPtr<Widget> root = GUIReader::getInstance().widgetFromJsonFile("ui/menu.json");
    ASSERT_TRUE(root) << logged;
    // `tag` and `name` belong to the same widget, and `kind` is the text its getDescription must
    // return.
    struct Case {
        int tag;
        const char* name;
        const char* kind;
    } cases[] = {
        {10, "Middle", "Layout"}, {301, "close", "Button"},    {304, "star1", "ImageView"},
        {302, "moves", "Label"},  {1102, "bar", "LoadingBar"}, {376, "ranks", "ScrollView"},
        {402, "rank2", "Button"},  // inside the scroll view's content
    };
    for (const Case& c : cases) {
        Widget* byTag = UIHelper::seekWidgetByTag(root, c.tag);
        ASSERT_NE(byTag, nullptr) << c.tag;
        // Compares addresses: both searches must end at the very same widget, not just at one that
        // looks alike.
        EXPECT_EQ(byTag, UIHelper::seekWidgetByName(root, c.name)) << c.name;
        EXPECT_STREQ(byTag->getDescription(), c.kind) << c.name;
    }
    Widget* score = UIHelper::seekWidgetByName(root, "score");
    ASSERT_NE(score, nullptr);
    // The cast is unchecked, so it relies on the layout file declaring "score" as a label. The
    // same goes for the casts in the next test.
    EXPECT_EQ(static_cast<Label*>(score)->getStringValue(), "100");

    // A failed search gives null and also writes a line with the tag or name it looked for, so a
    // layout that lacks a widget can be traced from the log.
    EXPECT_EQ(UIHelper::seekWidgetByTag(root, 999), nullptr);
    EXPECT_EQ(UIHelper::seekWidgetByName(root, "nothing"), nullptr);
    EXPECT_NE(logged.find("no widget with tag 999"), std::string::npos);
    EXPECT_NE(logged.find("no widget named \"nothing\""), std::string::npos);
}

TEST_F(LayoutReaderTest, WidgetsTakeTheirPropertiesFromTheFile) {
    RefPtr<Widget> root = GUIReader::getInstance().widgetFromJsonFile("ui/menu.json");
    ASSERT_TRUE(root);
    Widget* middle = UIHelper::seekWidgetByName(root, "Middle");
    EXPECT_EQ(middle->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(middle->getSize(), Size(400, 300));
    EXPECT_TRUE(middle->isTouchEnabled());
    // Touch is set for each widget on its own: the panel takes touches while the root above it
    // does not.
    EXPECT_FALSE(root->isTouchEnabled());
    EXPECT_EQ(UIHelper::seekWidgetByTag(root, 301)->getSize(), Size(80, 40));  // its picture's
    auto* start = static_cast<Button*>(UIHelper::seekWidgetByTag(root, 300));
    EXPECT_TRUE(start->isScale9Enabled());
    EXPECT_EQ(start->getSize(), Size(120, 40));
    EXPECT_EQ(start->getTitleText(), "Go");
    EXPECT_EQ(start->getTitleColor(), (Color3B{255, 255, 0}));
    EXPECT_EQ(UIHelper::seekWidgetByTag(root, 304)->getLocalZOrder(), 2);
    EXPECT_EQ(static_cast<LoadingBar*>(UIHelper::seekWidgetByTag(root, 1102))->getPercent(), 40);
    auto* ranks = static_cast<ScrollView*>(UIHelper::seekWidgetByTag(root, 376));
    EXPECT_EQ(ranks->getDirection(), ScrollViewDir::Horizontal);
    // The content is wider than it is shown only in the scrolling direction that the file names,
    // here horizontal.
    EXPECT_EQ(ranks->getInnerContainerSize(), Size(1200, 150));
    EXPECT_FALSE(UIHelper::seekWidgetByTag(root, 500)->isVisible());
    EXPECT_FALSE(UIHelper::seekWidgetByTag(root, 502)->isEnabled());

    // The close button stands at (350, 250) of the panel, whose corner is at (120, 330).
    Vec2 world = UIHelper::seekWidgetByTag(root, 301)->getWorldPosition();
    // The panel is 400 x 300 and anchored at its middle, so its corner lies 200 left of and 150
    // below its own position. Children count from that corner, not from the anchor: 120 + 350 =
    // 470 and 330 + 250 = 580.
    EXPECT_FLOAT_EQ(world.x, 470);
    EXPECT_FLOAT_EQ(world.y, 580);
}

TEST_F(LayoutReaderTest, MalformedLayoutsAreRefusedWithALogLine) {
    // `text` is a whole layout with one mistake in it, and `says` is a fragment that the log must
    // contain.
    struct Case {
        const char* text;
        const char* says;
    } cases[] = {
        {"{\"root\": {\"kind\": \"panel\"", "is no layout"},
        {"[1, 2]", "not an object"},
        {"{\"version\": 1}", "no \"root\""},
        {"{\"root\": {\"kind\": \"slider\"}}", "unknown widget kind \"slider\""},
        {"{\"root\": {\"name\": \"x\"}}", "no \"kind\""},
        {"{\"root\": {\"kind\": \"panel\", \"position\": [1]}}", "\"position\" is not a list of 2"},
        {"{\"root\": {\"kind\": \"panel\", \"children\": [{\"kind\": \"image\", \"name\": \"pic\", "
         "\"color\": [300, 0, 0]}]}}",
         "0-255 (widget \"pic\")"},
        {"{\"root\": {\"kind\": \"loadingbar\", \"percent\": 101}}", "\"percent\" is not 0-100"},
        {"{\"root\": {\"kind\": \"panel\"}, \"actions\": [{\"name\": \"a\", \"tracks\": [{\"tag\": "
         "1}]}]}",
         "no list of keys"},
    };
    for (const Case& c : cases) {
        // Cleared each round, since a line from an earlier case could otherwise satisfy the search
        // for "bad.json".
        logged.clear();
        EXPECT_EQ(GUIReader::getInstance().widgetFromJsonText(c.text, "bad.json"), nullptr)
            << c.text;
        // The name passed beside the text is used only to label it here; no such file is read, yet
        // the message must carry it.
        EXPECT_NE(logged.find("bad.json"), std::string::npos) << logged;
        EXPECT_NE(logged.find(c.says), std::string::npos) << c.text << "\n" << logged;
    }
    // The last case names an action "a" before it is refused. A refused layout must not leave its
    // actions registered.
    EXPECT_FALSE(ActionManagerEx::getInstance().hasAction("bad.json", "a"));

    logged.clear();
    // A file that cannot be read is reported differently from one whose content is wrong.
    EXPECT_EQ(GUIReader::getInstance().widgetFromJsonFile("ui/absent.json"), nullptr);
    EXPECT_NE(logged.find("cannot read the layout \"ui/absent.json\""), std::string::npos);
}

TEST_F(LayoutReaderTest, LoadingBarIgnoresValuesOutsideItsRange) {
    auto bar = LoadingBar::create();
    bar->loadTexture("bar.png", UI_TEX_TYPE_PLIST);
    EXPECT_EQ(bar->getSize(), Size(100, 10));
    // Values out of range are ignored, not clamped. Clamping would turn 101 into 100, -1 into 0
    // and 250 into 100, and the bar would end at 100 instead of 55.
    for (int v : {55, 101, -1, 250}) bar->setPercent(v);
    EXPECT_EQ(bar->getPercent(), 55);
    // Both ends of the range are valid values, so 0 and 100 must be taken.
    bar->setPercent(0);
    EXPECT_EQ(bar->getPercent(), 0);
    bar->setPercent(100);
    EXPECT_EQ(bar->getPercent(), 100);
}

TEST_F(LayoutReaderTest, MissingPicturesAreLoggedAndLeaveTheOldOne) {
    auto image = ImageView::create();
    image->loadTexture("star.png", UI_TEX_TYPE_PLIST);
    // Tried once from the sheet and once as a single file, since either way of loading must keep
    // the old picture. Name and size are both checked, so a half-done change would show.
    image->loadTexture("nope.png", UI_TEX_TYPE_PLIST);
    image->loadTexture("image/nope.png", UI_TEX_TYPE_LOCAL);
    EXPECT_EQ(image->getTextureFile(), "star.png");
    EXPECT_EQ(image->getSize(), Size(20, 20));
    EXPECT_NE(logged.find("nope.png"), std::string::npos);
}

}  // namespace
