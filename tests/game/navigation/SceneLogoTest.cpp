/*
 * Plays the logo scene against the clock and checks what is visible at chosen moments, up to the
 * change to the loading screen for the cover. The run() calls add up, so each check relies on the
 * time spent by those before it. The change itself is bracketed: the logo must still run shortly
 * before five seconds, and a short stepUntil() must then find the loading screen. The last test
 * goes the other way, from a placeholder back to the logo.
 */
#include "navigation/SceneLogo.h"

#include <unistd.h>
#include <filesystem>

#include "NavigationTestSupport.h"
#include "engine/touch/TouchDispatcher.h"
#include "navigation/SceneLoading.h"
#include "navigation/ScenePlaceholder.h"

namespace {

using navtest::NavigationTest;

SceneLoading* loadingIn(engine::Scene* scene) {
    if (!scene || scene->getChildrenCount() == 0) return nullptr;
    return dynamic_cast<SceneLoading*>(scene->getChildren().front().get());
}

class SceneLogoTest : public NavigationTest {
protected:
    // Press and release come at the same point with no frame between them, so a handler that asks
    // for a scene change takes effect only at the next step.
    void tap(engine::Vec2 at) {
        auto& touch = director().getTouchDispatcher();
        touch.touchBegan(1, at);
        touch.touchEnded(1, at);
    }
};

TEST_F(SceneLogoTest, ShowsBothPicturesInTurnThenLeadsToTheCoverAtFiveSeconds) {
    // A value other than the cover's, so the test can tell when the id changes: not while the logo
    // shows, only once the loading screen is made.
    mData::m_CurSceneID = SCENE_MAP;
    engine::RefPtr<SceneLogo> logo = SceneLogo::create();
    ASSERT_TRUE(logo);
    EXPECT_TRUE(logged("LOGO"));
    engine::Sprite* first = logo->getFirstLogo();
    engine::Sprite* second = logo->getSecondLogo();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The first picture's width plus 100 is fitted to the 640 of the design width, so a picture
    // 540 wide would keep scale 1. The second must have the same scale.
    const float scale = 640.0f / (first->getContentSize().width + 100);
    EXPECT_FLOAT_EQ(first->getScale(), scale);
    EXPECT_FLOAT_EQ(second->getScale(), scale);
    EXPECT_EQ(first->getPosition(), engine::Vec2(320, 480));

    show(logo);
    run(1.0f);
    tap(engine::Vec2(320, 480));  // no effect: the logo takes no input
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(second->isVisible());
    run(1.25f);  // 2.25 s: half-way through the fade out
    // The tolerance of 10 allows for a fade that is a frame or so off the exact half.
    EXPECT_NEAR(first->getOpacity(), 128, 10);
    EXPECT_FALSE(second->isVisible());
    run(0.5f);  // 2.75 s: the second fades in
    EXPECT_TRUE(second->isVisible());
    EXPECT_NEAR(second->getOpacity(), 128, 10);
    run(2.1f);  // 4.85 s
    EXPECT_EQ(director().getRunningScene(), logo.get());
    EXPECT_EQ(second->getOpacity(), 255);
    EXPECT_EQ(mData::m_CurSceneID, SCENE_MAP);

    // Twenty frames are a third of a second, so from 4.85 s the change must come by about 5.18 s.
    ASSERT_TRUE(stepUntil([&] { return loadingIn(director().getRunningScene()) != nullptr; }, 20));
    SceneLoading* loading = loadingIn(director().getRunningScene());
    EXPECT_EQ(loading->getSceneId(), SCENE_COVER);
    EXPECT_EQ(loading->getPageId(), PAGE_NONE);
    EXPECT_EQ(mData::m_CurSceneID, SCENE_COVER);
}

TEST_F(SceneLogoTest, WithoutItsPicturesTheLogoStillMovesOn) {
    const auto empty =
        std::filesystem::temp_directory_path() / ("pavix-logo-empty-" + std::to_string(::getpid()));
    // The directory stays empty, so neither picture can be found.
    std::filesystem::create_directories(empty);
    engine::FileUtils::getInstance().setResourceRoots({empty.string()});
    engine::RefPtr<SceneLogo> logo = SceneLogo::create();
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->getFirstLogo(), nullptr);
    EXPECT_EQ(logo->getSecondLogo(), nullptr);
    show(logo);
    // At 4.9 s the logo must still be up: missing pictures must not shorten the wait.
    run(4.9f);
    EXPECT_EQ(director().getRunningScene(), logo.get());
    EXPECT_TRUE(stepUntil([&] { return loadingIn(director().getRunningScene()) != nullptr; }, 20));
    std::filesystem::remove_all(empty);
}

TEST_F(SceneLogoTest, PlaceholderGoesBackToTheLogoOnATap) {
    engine::RefPtr<engine::Scene> scene = ScenePlaceholder::scene(SCENE_GAME_LEVEL);
    ASSERT_TRUE(scene);
    show(scene);
    tap(engine::Vec2(100, 100));
    step(0);
    // The logo is itself the running scene, so it is cast directly instead of being looked for
    // among the children.
    EXPECT_NE(dynamic_cast<SceneLogo*>(director().getRunningScene()), nullptr);
}

}  // namespace
