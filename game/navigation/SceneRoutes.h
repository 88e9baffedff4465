#pragma once
// The one place that knows how to build the scene behind a scene number. The loading scene
// calls it once its textures are in; the page is applied by the loading scene itself.
#include <functional>

#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"
#include "navigation/SceneIds.h"

namespace SceneRoutes {

// The scene to show for the id, or null (with a log line) when it cannot be built.
engine::RefPtr<engine::Scene> buildScene(SCENE_ID id);

// Replaces the scenes the ids lead to (tests of the loading scene use plain screens);
// an empty builder brings back the game's own scenes.
using Builder = std::function<engine::RefPtr<engine::Scene>(SCENE_ID)>;
void setBuilder(Builder builder);

// The story level after this one that the game ships, or 1 after the last; the way out of
// a won level selects it while there is no map to choose from.
int nextLevelAfter(int level);

// Opens the level information panel over the map scene just built (page 2). False when
// there is nothing to open it on.
bool openLevelInfo(engine::Scene* mapScene);

}  // namespace SceneRoutes
