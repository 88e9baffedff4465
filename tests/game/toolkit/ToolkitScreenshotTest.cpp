// One frame of a level with an open menu, the story's talk box and a toast tip, drawn
// headless. Set PAVIX_SCREENSHOT_DIR to keep the picture ("toolkit.png") for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "ToolkitTestSupport.h"
#include "engine/render/Renderer.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "toolkit/BaseButton.h"
#include "toolkit/BaseDialog.h"
#include "toolkit/TipNode.h"
#include "toolkit/mMenu.h"

namespace {

// A small popup as the game's menus build theirs: dimming, then a panel with a title and
// two code-built buttons.
class SampleMenu : public mMenu {
public:
    static engine::RefPtr<SampleMenu> create() { return engine::makeRef<SampleMenu>(); }
    void make() override {
        addChild(engine::LayerColor::create(engine::Color4B{0, 0, 0, 200}).get());
        auto panel =
            engine::Scale9Sprite::create(engine::Rect(20, 50, 20, 50), "image/ui/dialog_bg.png");
        if (!panel) return;
        panel->setContentSize(engine::Size(480, 300));
        panel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        panel->setPosition(320, 270);
        addChild(panel.get());
        m_rootWidget = panel.get();

        auto title = engine::LabelTTF::create("Paused", "Arial", 44);
        title->setColor(engine::Color3B{156, 81, 0});
        title->setPosition(240, 245);
        panel->addChild(title.get());
        auto line = engine::LabelTTF::create("Keep going? Three moves left.", "Arial", 26);
        line->setColor(engine::Color3B{110, 63, 23});
        line->setPosition(240, 180);
        panel->addChild(line.get());
        const char* captions[] = {"Resume", "Give up"};
        for (int i = 0; i < 2; ++i) {
            // The picture holds the normal pill over the pressed one.
            auto bg = [](float top) {
                return engine::Scale9Sprite::create("image/btn_bg.png",
                                                    engine::Rect(0, top, 210, 70),
                                                    engine::Rect(35, 25, 140, 20));
            };
            auto b = BaseButton::button(bg(0).get(), bg(70).get(), engine::Size(190, 70), nullptr,
                                        nullptr);
            if (!b) continue;
            b->setPosition(130 + 220 * i, 80);
            b->setTouchPriority(mMenu::kTouchPriority);
            auto caption = engine::LabelTTF::create(captions[i], "Arial", 30);
            caption->setColor(engine::Color3B{0x2B, 0x21, 0x40});
            caption->setPosition(95, 37);
            b->addChild(caption.get());
            panel->addChild(b.get());
        }
    }
};

class ToolkitScreenshotTest : public toolkittest::ToolkitTest {};

TEST_F(ToolkitScreenshotTest, AMenuATalkBoxAndATipDrawOverTheLevel) {
    auto backdrop = engine::Sprite::create("image/gamebg/gamebg_1.jpg");
    ASSERT_TRUE(backdrop);
    backdrop->setPosition(320, 480);
    scene->addChild(backdrop.get(), -10);

    auto talk = BaseDialog::create();
    talk->setDialogBG("image/dialog_bg.png", engine::Rect(50, 50, 1, 1), engine::Size(600, 230));
    talk->setDialogFace(0, BaseDialog::FACE_INSIDE_LEFT);
    talk->setDialogText("小熊: 帮我把果冻连成一排吧!", true);
    talk->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    talk->setPosition(320, 480 + 260);
    scene->addChild(talk.get(), 1);

    auto menu = SampleMenu::create();
    menu->make();
    ASSERT_NE(menu->m_rootWidget, nullptr);
    menu->in();
    scene->addChild(menu.get(), 5);

    run(1.0f);  // the menu has settled, the talk types
    auto tip = TipNode::create();
    tip->setString("You got 5 jewels!");
    tip->setPosition(320, 480);
    scene->addChild(tip.get());
    run(0.3f);  // the tip has risen 14 units
    ASSERT_EQ(tip->getParent(), scene.get());

    auto renderer = engine::Renderer::createOffscreen(640, 960);
    ASSERT_TRUE(renderer);
    renderer->beginFrame();
    engine::Director::getInstance().drawScene(*renderer);
    renderer->endFrame();
    if (const char* dir = std::getenv("PAVIX_SCREENSHOT_DIR")) {
        EXPECT_TRUE(renderer->saveToPNG(std::string(dir) + "/toolkit.png"));
    }

    // Design (x, y) is pixel (x, 960 - y). The dimming darkens the level's corner...
    auto brightness = [&](float x, float y) {
        const engine::Color4B c =
            renderer->readPixel(static_cast<int>(x), static_cast<int>(960 - y));
        return c.r + c.g + c.b;
    };
    EXPECT_LT(brightness(5, 5), 3 * 90);
    // ...the panel's cream inside stands out over it, and so does the tip's box.
    EXPECT_GT(brightness(320, 150), 3 * 180);
    const engine::Vec2 tipAt = tip->getBox()->convertToWorldSpace(engine::Vec2(8, 8));
    EXPECT_GT(brightness(tipAt.x + 6, tipAt.y + 6), 3 * 150);
}

}  // namespace
