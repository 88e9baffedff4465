#pragma once
// Stands in for a scene that is not built yet (cover, world map, level scene): a plain
// screen that names the scene and goes back to the logo on a tap, so the road through
// the loading scene can be walked from end to end.
#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "navigation/SceneIds.h"

class ScenePlaceholder : public engine::Layer {
public:
    // A scene holding one placeholder layer for the id.
    static engine::RefPtr<engine::Scene> scene(SCENE_ID id);
    static engine::RefPtr<ScenePlaceholder> create(SCENE_ID id);

    using engine::Layer::init;
    bool init(SCENE_ID id);

    SCENE_ID getSceneId() const { return m_sceneId; }
    // The name shown for the id ("cover", "world map", ...).
    static std::string nameOf(SCENE_ID id);
    // Notes that a page was asked for; the screen shows it under the name.
    void notePage(const std::string& what);

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    ScenePlaceholder() = default;

private:
    SCENE_ID m_sceneId = SCENE_COVER;
    bool m_leaving = false;
};
