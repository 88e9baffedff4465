// The game from its start-up to the end of a level, headless: the application object
// launches it, the logo leads through the loading scene to the level, and a mouse plays
// the level swap by swap at the window pixels over the cells until it ends. The result
// panel then shows the outcome and a click on it leads through the loading scene again.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "board/mMapBase.h"
#include "core/AppDelegate.h"
#include "core/CoreServices.h"
#include "core/mData.h"
#include "core/mMath.h"
#include "core/mMusic.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UIHelper.h"
#include "navigation/SceneLoading.h"
#include "navigation/SceneLogo.h"
#include "play/LevelExit.h"
#include "play/LevelMousePlayer.h"
#include "play/PausePanel.h"
#include "play/ResultPanel.h"
#include "play/SceneGame.h"
#include "play/mGameUI.h"
#include "support/CapturedLogTest.h"

namespace {

namespace fs = std::filesystem;

engine::Director& director() {
    return engine::Director::getInstance();
}

template <class T>
T* firstLayerOf(engine::Scene* scene) {
    if (!scene || scene->getChildrenCount() == 0) return nullptr;
    return dynamic_cast<T*>(scene->getChildren().front().get());
}

// The result panel standing anywhere in the level scene, or null.
ResultPanel* findResultPanel(engine::Node* node) {
    if (!node) return nullptr;
    if (auto* panel = dynamic_cast<ResultPanel*>(node)) return panel;
    for (const auto& child : node->getChildren())
        if (ResultPanel* found = findResultPanel(child.get())) return found;
    return nullptr;
}

class GameRunsTest : public testsupport::CapturedLogTest {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() /
              ("pavix-game-runs-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        engine::SettingsStore::getInstance().open((dir / "settings").string());
        engine::Director::reset();
        mData::restoreInitialValues();
        mMusic::restoreInitialValues();
        resetCoreServices();
        mMath::seed(11);
        searchPaths = engine::FileUtils::getInstance().getSearchPaths();
        CapturedLogTest::SetUp();
        // The shell's frame: a 720 x 1280 window, one design unit a pixel until launch.
        director().setFrameSize(engine::Size(720, 1280));
        director().setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::ShowAll);
    }
    void TearDown() override {
        stepUntil([] { return engine::TextureCache::getInstance().getPendingAsyncCount() == 0; },
                  5000);
        engine::Director::reset();
        LevelExit::setHandler(nullptr);
        engine::FileUtils::getInstance().setSearchPaths(searchPaths);
        resetCoreServices();
        mMusic::restoreInitialValues();
        mData::restoreInitialValues();
        CapturedLogTest::TearDown();
        engine::SettingsStore::getInstance().clear();
        fs::remove_all(dir);
    }

    // Steps 1/60 s frames until the condition holds; while textures load in the background
    // the worker gets a moment between frames. True when it held within the budget.
    bool stepUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            if (engine::TextureCache::getInstance().getPendingAsyncCount() > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            director().step(1.0f / 60);
            ++frames;
        }
        return done();
    }

    // From the launch to the level scene, through the logo and the loading scene.
    SceneGame* launchToLevel(AppDelegate& app) {
        EXPECT_TRUE(app.launch());
        EXPECT_NE(dynamic_cast<SceneLogo*>(director().getRunningScene()), nullptr);
        EXPECT_TRUE(stepUntil(
            [] { return firstLayerOf<SceneLoading>(director().getRunningScene()) != nullptr; },
            6 * 60))
            << "the logo did not lead to the loading scene";
        EXPECT_EQ(mData::m_CurSceneID, SCENE_COVER);
        EXPECT_TRUE(stepUntil(
            [] { return firstLayerOf<SceneGame>(director().getRunningScene()) != nullptr; },
            20 * 60))
            << "the loading scene did not lead to the level";
        return firstLayerOf<SceneGame>(director().getRunningScene());
    }

    // Steps until the board waits for the player or the level has ended, tapping through
    // the story conversation the way a player does.
    bool settle(mMapBase& board, LevelMousePlayer& mouse) {
        const engine::Vec2 centre = LevelMousePlayer::pixelOfDesign(
            engine::Vec2(mData::m_WIDTH / 2.0f, mData::m_HEIGHT / 2.0f));
        int frame = 0;
        return stepUntil(
            [&] {
                if (LevelMousePlayer::isTalking(board) && ++frame % 20 == 0) {
                    mouse.click(centre);
                    ++taps;
                }
                const BoardHud* hud = board.gameUI.get();
                return LevelMousePlayer::isWaiting(board) || board.isWin() ||
                       (hud && hud->getStepOver());
            },
            60 * 60);
    }

    fs::path dir;
    std::vector<std::string> searchPaths;
    int taps = 0;  // on the story conversation
    int frames = 0;
};

TEST_F(GameRunsTest, FromTheLogoToTheEndOfALevelPlayedWithTheMouse) {
    AppDelegate app;
    SceneGame* level = launchToLevel(app);
    ASSERT_NE(level, nullptr);
    mMapBase* board = level->getBoard();
    ASSERT_NE(board, nullptr);
    mGameUI* hud = mGameUI::getInstance();
    ASSERT_NE(hud, nullptr);
    // The first run plays the selected level (1) until the cover and the map exist.
    EXPECT_EQ(board->level, 1);
    EXPECT_EQ(mData::m_HEIGHT, 1137);
    const int startMoves = hud->getStep();
    ASSERT_GT(startMoves, 0);

    LevelMousePlayer mouse;
    int played = 0, refused = 0;
    for (int turn = 0; turn < 200; ++turn) {
        ASSERT_TRUE(settle(*board, mouse)) << "the turn never settled";
        if (!LevelMousePlayer::isWaiting(*board)) break;
        auto swap = LevelMousePlayer::pickSwap(*board);
        ASSERT_TRUE(swap) << "no swap forms a run on a settled board";
        const int stepsBefore = hud->getStep();
        // Drag and click in turn, as a person does.
        if (mouse.play(*board, *swap, turn % 2 == 0)) {
            ++played;
            ASSERT_TRUE(stepUntil([&] { return hud->getStep() == stepsBefore - 1; }, 10 * 60))
                << "a swap that forms a run did not cost a move";
        } else {
            ++refused;
        }
    }
    EXPECT_EQ(refused, 0);
    EXPECT_GT(played, 0);
    EXPECT_LE(played, startMoves);
    EXPECT_GT(board->score, 0);
    EXPECT_TRUE(board->isWin() || hud->getStepOver());

    // The end of the level shows its panel once the board has played its end sequence.
    ASSERT_TRUE(stepUntil([&] { return findResultPanel(level) != nullptr; }, 90 * 60))
        << "no result panel; win " << board->isWin() << " step over " << hud->getStepOver();
    ResultPanel* panel = findResultPanel(level);
    const bool won = board->isWin();
    if (won) {
        EXPECT_TRUE(hud->getShowOver());
        EXPECT_EQ(panel->getText().rfind("Level won", 0), 0u) << panel->getText();
        EXPECT_EQ(panel->getParent(), level);
    } else {
        EXPECT_TRUE(hud->getStep_ShowOver());
        EXPECT_EQ(panel->getParent(), hud);
    }
    EXPECT_EQ(panel->isWon(), won);

    // A click on the panel leads through the loading scene to the next level to play.
    stepUntil([] { return false; }, 60);
    mouse.click(LevelMousePlayer::pixelOfDesign(engine::Vec2(320, 300)));
    ASSERT_TRUE(panel->isLeaving());
    ASSERT_TRUE(stepUntil(
        [] { return firstLayerOf<SceneLoading>(director().getRunningScene()) != nullptr; }, 5));
    EXPECT_EQ(mData::m_CurSceneID, SCENE_MAP);
    ASSERT_TRUE(stepUntil(
        [] { return firstLayerOf<SceneGame>(director().getRunningScene()) != nullptr; }, 20 * 60));
    SceneGame* next = firstLayerOf<SceneGame>(director().getRunningScene());
    ASSERT_NE(next->getBoard(), nullptr);
    EXPECT_EQ(next->getBoard()->level, won ? 2 : 1);
}

TEST_F(GameRunsTest, ThePauseButtonFreezesTheLevelUntilResumed) {
    AppDelegate app;
    SceneGame* level = launchToLevel(app);
    ASSERT_NE(level, nullptr);
    mMapBase* board = level->getBoard();
    mGameUI* hud = mGameUI::getInstance();
    ASSERT_NE(hud, nullptr);
    LevelMousePlayer mouse;
    ASSERT_TRUE(settle(*board, mouse));

    engine::ui::Widget* pause = hud->getPauseButton();
    ASSERT_NE(pause, nullptr);
    mouse.click(LevelMousePlayer::pixelOfDesign(pause->convertToWorldSpace(
        engine::Vec2(pause->getContentSize().width / 2, pause->getContentSize().height / 2))));
    ASSERT_NE(PausePanel::getInstance(), nullptr);
    // While it is open a swap is not taken: the panel swallows the mouse.
    auto swap = LevelMousePlayer::pickSwap(*board);
    ASSERT_TRUE(swap);
    EXPECT_FALSE(mouse.play(*board, *swap, true));
    stepUntil([] { return false; }, 60);
    // Resume closes the panel; the level runs again once it has gone.
    engine::ui::Widget* resume =
        engine::ui::UIHelper::seekWidgetByTag(PausePanel::getInstance()->getLayout(), 1300);
    ASSERT_NE(resume, nullptr);
    mouse.click(LevelMousePlayer::pixelOfDesign(resume->convertToWorldSpace(
        engine::Vec2(resume->getContentSize().width / 2, resume->getContentSize().height / 2))));
    ASSERT_TRUE(stepUntil([] { return PausePanel::getInstance() == nullptr; }, 60));
    const int steps = hud->getStep();
    EXPECT_TRUE(mouse.play(*board, *swap, true));
    EXPECT_TRUE(stepUntil([&] { return hud->getStep() == steps - 1; }, 10 * 60));
}

}  // namespace
