#pragma once
// The first scene: two logo pictures one after the other on a pale blue ground; 5 s after
// it starts the game changes to the cover through the loading scene. It takes no input.
#include "engine/base/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"

class SceneLogo : public engine::Scene {
public:
    static engine::RefPtr<SceneLogo> create();
    bool init() override;

    // Builds the pictures and starts their timed actions.
    void createScene();
    // End of the second picture's sequence: on to the cover.
    void actionCallBack();

    // The scale both pictures get: the design width over the first picture's width + 100.
    static float logoScale(float firstPictureWidth);

    engine::Sprite* getFirstLogo() const { return m_logo1.get(); }
    engine::Sprite* getSecondLogo() const { return m_logo2.get(); }

    SceneLogo() = default;

private:
    engine::RefPtr<engine::Sprite> m_logo1;
    engine::RefPtr<engine::Sprite> m_logo2;
    bool m_leaving = false;
};
