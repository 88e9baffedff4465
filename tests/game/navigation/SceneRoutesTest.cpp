// Where each scene number leads while the cover and the world map are still to come.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "NavigationTestSupport.h"
#include "board/ShippedLevels.h"
#include "play/SceneGame.h"

namespace {

// Checks the game's own routes, so these tests build real level scenes instead of placeholders.
class SceneRoutesTest : public navtest::NavigationTest {
protected:
    void SetUp() override {
        NavigationTest::SetUp();
        // Has to follow the base SetUp, which installs the placeholder builder.
        SceneRoutes::setBuilder(nullptr);  // the game's own scenes
    }
};

// Gives nullptr for a null or empty scene as well, so one assertion covers both a failed build and
// a wrong scene.
SceneGame* levelSceneIn(engine::Scene* scene) {
    if (!scene || scene->getChildrenCount() == 0) return nullptr;
    return dynamic_cast<SceneGame*>(scene->getChildren().front().get());
}

TEST_F(SceneRoutesTest, EveryKnownNumberLeadsToTheLevelSceneInItsMode) {
    struct Case {
        SCENE_ID id;
        Game_Type mode;
    };
    // The cover and the map are expected to open a story level, just as the level id does.
    const Case cases[] = {
        {SCENE_COVER, Game_Type_Story},       {SCENE_MAP, Game_Type_Story},
        {SCENE_GAME_LEVEL, Game_Type_Story},  {SCENE_GAME_CHALLENGE, Game_Type_Challenge},
        {SCENE_GAME_NOBRAIN, Game_Type_Time},
    };
    for (const Case& c : cases) {
        // Set again for each id, so a build that changes the chosen level cannot affect the next
        // case.
        mData::m_CurSelLevel = 1;
        engine::RefPtr<engine::Scene> scene = SceneRoutes::buildScene(c.id);
        SceneGame* level = levelSceneIn(scene.get());
        ASSERT_NE(level, nullptr) << "scene id " << c.id;
        EXPECT_EQ(level->getMode(), c.mode) << "scene id " << c.id;
        EXPECT_NE(level->getBoard(), nullptr) << "scene id " << c.id;
    }
}

TEST_F(SceneRoutesTest, AnUnknownNumberBuildsNothing) {
    EXPECT_EQ(SceneRoutes::buildScene(static_cast<SCENE_ID>(7)), nullptr);
    EXPECT_TRUE(logged("SceneRoutes: no scene for id 7"));
}

TEST_F(SceneRoutesTest, AfterAWinTheNextShippedStoryLevelIsChosen) {
    std::vector<int> story;
    for (int level : shippedLevelNumbers(PAVIX_LEVEL_FILES))
        if (level >= 1 && level <= 192) story.push_back(level);
    // Two levels are needed to see both a step to the next level and the wrap at the end.
    ASSERT_GE(story.size(), 2u);
    std::sort(story.begin(), story.end());
    for (std::size_t i = 0; i < story.size(); ++i) {
        // Gaps in the numbering are skipped and the last level leads back to 1: with 1, 2 and 5
        // shipped, 2 gives 5 and 5 gives 1.
        const int expected = i + 1 < story.size() ? story[i + 1] : 1;
        EXPECT_EQ(SceneRoutes::nextLevelAfter(story[i]), expected) << "after " << story[i];
    }
    EXPECT_EQ(SceneRoutes::nextLevelAfter(0), story.front());  // after the tutorial
}

}  // namespace
