// The booster bar in a running level: the display makes it, its slot buttons reach it, and
// frames with the slots and with the description panel up are drawn headless. Set
// PAVIX_SCREENSHOT_DIR to keep the pictures ("boosters_bar.png", "boosters.png").
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "PlayTestSupport.h"
#include "board/mMapBase.h"
#include "board/mMapItem.h"
#include "board/mMapProps.h"
#include "core/mTools.h"
#include "engine/render/Renderer.h"
#include "play/SceneGame.h"

namespace {

using playtest::PlayTest;

class BoosterBarSceneTest : public PlayTest {
protected:
    std::unique_ptr<engine::Renderer> draw() {
        auto renderer = engine::Renderer::createOffscreen(640, 960);
        if (!renderer) return nullptr;
        renderer->beginFrame();
        engine::Director::getInstance().drawScene(*renderer);
        renderer->endFrame();
        return renderer;
    }
};

TEST_F(BoosterBarSceneTest, TheSlotButtonsOpenThePickerAndAPickSpendsOne) {
    // Level 61 offers five boosters and extra moves; its challenge drops the extra moves and
    // plays without the story's dialogue and tutorial.
    mTools::loadLanguagesFont();
    const int counts[] = {3, 0, 2, 0, 1, 0, 12, 120, 0, 1};
    for (int i = 0; i < 10; ++i) mData::m_zPropNum[static_cast<std::size_t>(i)] = counts[i];
    mGameUI* hud = startLevel(Game_Type_Challenge, 61);
    ASSERT_NE(hud, nullptr);
    mMapProps* bar = mMapProps::getInstance();
    ASSERT_NE(bar, nullptr) << "made with the display's first refresh";
    EXPECT_EQ(bar->getParent(), hud);
    EXPECT_EQ(bar->getTag(), mMapProps::kTag);
    EXPECT_EQ(bar->getLocalZOrder(), mMapProps::kZOrder);
    const int ids[] = {1, 3, 5, 7, 8};
    for (int i = 0; i < 5; ++i) {
        ASSERT_NE(bar->getSlot(i), nullptr) << i;
        EXPECT_EQ(bar->getSlot(i)->propId, ids[i]);
    }
    EXPECT_EQ(bar->getSlot(5), nullptr);

    mMapBase* board = bar->getMap();
    ASSERT_NE(board, nullptr);
    for (int i = 0; i < 600 && (board->isMoving() || !board->isStable); ++i) step(1 / 60.f);
    ASSERT_FALSE(board->isMoving());
    auto before = draw();
    ASSERT_TRUE(before);
    if (const char* dir = std::getenv("PAVIX_SCREENSHOT_DIR")) {
        EXPECT_TRUE(before->saveToPNG(std::string(dir) + "/boosters_bar.png"));
    }

    hud->OnButtonUp(hud->getSlot(0), engine::ui::TOUCH_EVENT_ENDED);
    ASSERT_NE(bar->getPicker(), nullptr);
    step(1 / 60.f, 20);
    auto after = draw();
    ASSERT_TRUE(after);
    if (const char* dir = std::getenv("PAVIX_SCREENSHOT_DIR")) {
        EXPECT_TRUE(after->saveToPNG(std::string(dir) + "/boosters.png"));
    }
    // The panel now covers the slots: the first slot's picture is hidden under it.
    const engine::Vec2 slot = hud->getSlot(0)->convertToWorldSpace(engine::Vec2(48, 48));
    const auto px = [](engine::Renderer& r, engine::Vec2 p) {
        return r.readPixel(static_cast<int>(p.x), static_cast<int>(960 - p.y));
    };
    const engine::Color4B a = px(*before, slot), b = px(*after, slot);
    EXPECT_TRUE(a.r != b.r || a.g != b.g || a.b != b.b);

    // A piece of the board is struck and one hammer is spent.
    engine::Vec2 cell(-1, -1);
    for (int y = 0; y < board->rows() && cell.x < 0; ++y)
        for (int x = 0; x < board->columns() && cell.x < 0; ++x)
            if (mMapItem* item = board->getItemByPos(engine::Vec2(x, y));
                item && item->index >= 1 && item->index <= 6)
                cell = engine::Vec2(x, y);
    ASSERT_GE(cell.x, 0);
    const engine::Vec2 at = board->convertToWorldSpace(board->cellCentre(cell));
    ASSERT_GT(at.y, 135.f);
    auto& touches = engine::Director::getInstance().getTouchDispatcher();
    touches.touchBegan(1, at);
    touches.touchEnded(1, at);
    EXPECT_FALSE(board->needCheckDelete);
    EXPECT_FALSE(board->isMoving());
    EXPECT_EQ(bar->getPicker(), nullptr);
    EXPECT_EQ(mData::m_zPropNum[0], 2);
}

}  // namespace
