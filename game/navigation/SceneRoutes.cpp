// The level scene is real. Until the cover and the world map exist, their routes go
// straight to the level scene of the selected level in the story mode; when they exist they
// replace their case here (the map's case also releases the achievement data, and
// openLevelInfo opens the level information panel over the map frame). Until then, too,
// the way out of a level picks the next level after a story win, as the map would offer it.
#include "navigation/SceneRoutes.h"

#include <string>
#include <utility>

#include "core/mData.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "navigation/SceneLoading.h"
#include "navigation/ScenePlaceholder.h"
#include "play/LevelExit.h"
#include "play/SceneGame.h"

namespace SceneRoutes {
namespace {

Builder& customBuilder() {
    static Builder builder;
    return builder;
}

constexpr int kLastStoryLevel = 192;

bool levelFileExists(int level) {
    return engine::FileUtils::getInstance().isFileExist("image/stage/Level_" +
                                                        std::to_string(level) + ".tmx");
}

// The way out of a level: the loading scene, to the map or the cover.
void leaveLevel(LevelExit::To to, bool won) {
    if (to == LevelExit::To::Map && won)
        mData::m_CurSelLevel = nextLevelAfter(mData::m_CurSelLevel);
    engine::RefPtr<engine::Scene> loading =
        SceneLoading::scene(to == LevelExit::To::Cover ? SCENE_COVER : SCENE_MAP, PAGE_NONE);
    if (!loading) {
        engine::log("SceneRoutes: the loading scene could not be built");
        return;
    }
    engine::Director::getInstance().replaceScene(loading.get());
}

engine::RefPtr<engine::Scene> gameScene(SCENE_ID id) {
    LevelExit::setHandler(leaveLevel);
    switch (id) {
        case SCENE_COVER:
        case SCENE_MAP:
        case SCENE_GAME_LEVEL:
            return SceneGame::scene(Game_Type_Story);
        case SCENE_GAME_CHALLENGE:
            return SceneGame::scene(Game_Type_Challenge);
        case SCENE_GAME_NOBRAIN:
            return SceneGame::scene(Game_Type_Time);
    }
    return ScenePlaceholder::scene(id);
}

}  // namespace

engine::RefPtr<engine::Scene> buildScene(SCENE_ID id) {
    if (!isKnownSceneId(id)) {
        engine::log("SceneRoutes: no scene for id %d", static_cast<int>(id));
        return nullptr;
    }
    return customBuilder() ? customBuilder()(id) : gameScene(id);
}

void setBuilder(Builder builder) {
    customBuilder() = std::move(builder);
}

int nextLevelAfter(int level) {
    for (int next = level + 1; next <= kLastStoryLevel; ++next)
        if (levelFileExists(next)) return next;
    return 1;
}

bool openLevelInfo(engine::Scene* mapScene) {
    if (!mapScene || mapScene->getChildrenCount() == 0) {
        engine::log("SceneRoutes: no map to open the level information on");
        return false;
    }
    auto* placeholder = dynamic_cast<ScenePlaceholder*>(mapScene->getChildren().front().get());
    if (!placeholder) return false;
    placeholder->notePage("level information panel would open here");
    return true;
}

}  // namespace SceneRoutes
