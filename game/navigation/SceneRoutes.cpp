// For now every route ends at a placeholder screen: the cover, the
// world map and the level scene replace their case here when they exist. The map's case
// will also release the achievement data, and openLevelInfo will open the level
// information panel over the map frame.
#include "navigation/SceneRoutes.h"

#include "engine/base/Log.h"
#include "navigation/ScenePlaceholder.h"

namespace SceneRoutes {

engine::RefPtr<engine::Scene> buildScene(SCENE_ID id) {
    if (!isKnownSceneId(id)) {
        engine::log("SceneRoutes: no scene for id %d", static_cast<int>(id));
        return nullptr;
    }
    return ScenePlaceholder::scene(id);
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
