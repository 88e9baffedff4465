// A tutorial step and a story dialogue drawn headless over a real level scene. Set
// PAVIX_SCREENSHOT_DIR to keep the pictures ("tutorial_step.png", "dialogue.png").
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "../play/PlayTestSupport.h"
#include "board/mMapBase.h"
#include "board/mMapDialog.h"
#include "board/mMapHelp.h"
#include "core/mSave.h"
#include "engine/render/Renderer.h"
#include "play/SceneGame.h"

namespace {

using playtest::PlayTest;

class TutorialScreenTest : public PlayTest {
protected:
    mMapBase* startLevel(int level) {
        mData::m_CurSelLevel = level;
        auto next = SceneGame::scene(Game_Type_Story);
        engine::Director::getInstance().replaceScene(next.get());
        step(1 / 60.f, 2);
        for (const auto& child : next->getChildren())
            if (auto* game = dynamic_cast<SceneGame*>(child.get())) return game->getBoard();
        return nullptr;
    }
    std::unique_ptr<engine::Renderer> draw(const char* file) {
        auto renderer = engine::Renderer::createOffscreen(640, 960);
        if (!renderer) return renderer;
        renderer->beginFrame();
        engine::Director::getInstance().drawScene(*renderer);
        renderer->endFrame();
        if (const char* dir = std::getenv("PAVIX_SCREENSHOT_DIR")) {
            EXPECT_TRUE(renderer->saveToPNG(std::string(dir) + "/" + file));
        }
        return renderer;
    }
    static int brightness(engine::Renderer& r, engine::Vec2 at) {
        const engine::Color4B c = r.readPixel(static_cast<int>(at.x), static_cast<int>(960 - at.y));
        return c.r + c.g + c.b;
    }
};

TEST_F(TutorialScreenTest, AStepDarkensAllButItsHoles) {
    mSave::setIntForKey("USERDATA_StageDialog", 3);
    mMapBase* board = startLevel(3);
    ASSERT_NE(board, nullptr) << logText;
    ASSERT_NE(board->help, nullptr);
    for (int i = 0; i < 600 && !board->help->helpNode; ++i) step(1 / 60.f);
    ASSERT_TRUE(board->help->helpNode);
    step(1 / 60.f, 30);  // the box has grown, the finger has started
    engine::RefPtr<mMapHelpNode> shown = board->help->helpNode;
    auto renderer = draw("tutorial_step.png");
    ASSERT_TRUE(renderer);
    // The hole over (5,3) shows the board as it is; the cell beside it lies under the mask.
    const engine::Vec2 hole = shown->cellMiddle(engine::Vec2(5, 3));
    const engine::Vec2 masked = shown->cellMiddle(engine::Vec2(6, 4));
    EXPECT_GT(brightness(*renderer, hole), 2 * brightness(*renderer, masked));
    // The box stands in the lower part, over the mask, at full size.
    BaseDialog* box = shown->getDialogBox();
    ASSERT_NE(box, nullptr);
    EXPECT_FLOAT_EQ(box->getScale(), 1.0f);
    EXPECT_EQ(box->getPosition(), engine::Vec2(320, 200));
    EXPECT_GT(brightness(*renderer, box->convertToWorldSpace(engine::Vec2(500, 40))), 150);
}

TEST_F(TutorialScreenTest, ADialogueShowsFaceNameAndTypedText) {
    mMapBase* board = startLevel(1);
    ASSERT_NE(board, nullptr) << logText;
    ASSERT_TRUE(board->dialog);
    step(1 / 60.f, 90);
    mMapDialogNode* overlay = board->dialog->node.get();
    ASSERT_NE(overlay, nullptr);
    overlay->upperBox->setOver();
    step(1 / 60.f);
    auto renderer = draw("dialogue.png");
    ASSERT_TRUE(renderer);
    EXPECT_EQ(overlay->upperBox->getText()->getFullText().rfind("Lina:", 0), 0u);
    // Dark outside the box, light inside it.
    EXPECT_LT(brightness(*renderer, engine::Vec2(300, 360)), 200);
    EXPECT_GT(brightness(*renderer, overlay->upperBox->convertToWorldSpace(engine::Vec2(560, 30))),
              300);
}

}  // namespace
