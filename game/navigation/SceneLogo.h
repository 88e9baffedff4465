#pragma once
// The first scene: a title and a line of text. It holds the place of the real logo scene
// until the navigation screens exist.
#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"

class SceneLogo : public engine::Scene {
public:
    static engine::RefPtr<SceneLogo> create();
    bool init() override;

    SceneLogo() = default;
};
