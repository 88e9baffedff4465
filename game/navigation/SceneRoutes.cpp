// The level scene is real. Until the cover and the world map exist, their routes go
// straight to the level scene of the selected level in the story mode; when they exist they
// replace their case here (the map's case also releases the achievement data, and
// openLevelInfo opens the level information panel over the map frame).
#include "navigation/SceneRoutes.h"

#include <utility>

#include "engine/base/Log.h"
#include "navigation/ScenePlaceholder.h"
#include "play/SceneGame.h"

namespace SceneRoutes {
namespace {

Builder& customBuilder() {
    static Builder builder;
    return builder;
}

engine::RefPtr<engine::Scene> gameScene(SCENE_ID id) {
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
