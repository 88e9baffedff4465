/*
 * Draws a title and a hint over a plain background and turns a finished tap into a change to the
 * logo scene. A text line is optional: makeLine gives null when the label cannot be made, and the
 * caller then leaves it out. The two touch methods share m_leaving, which is set once a logo scene
 * exists and lets no second tap start another change.
 */
#include "navigation/ScenePlaceholder.h"

#include "core/mData.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/text/LabelTTF.h"
#include "navigation/SceneLogo.h"

namespace {

constexpr int kTagPageNote = 3;

engine::RefPtr<engine::LabelTTF> makeLine(const std::string& text, float size, float y,
                                          const engine::Color3B& color) {
    engine::RefPtr<engine::LabelTTF> label = engine::LabelTTF::create(text, "Arial", size);
    if (!label) return nullptr;
    label->setPosition(static_cast<float>(mData::m_WIDTH / 2), y);
    label->setColor(color);
    return label;
}

}  // namespace

engine::RefPtr<engine::Scene> ScenePlaceholder::scene(SCENE_ID id) {
    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
    engine::RefPtr<ScenePlaceholder> layer = create(id);
    if (!scene || !layer) return nullptr;
    // SceneRoutes::openLevelInfo looks for the placeholder in the scene's first child, so this
    // layer has to be added before anything else.
    scene->addChild(layer.get());
    return scene;
}

engine::RefPtr<ScenePlaceholder> ScenePlaceholder::create(SCENE_ID id) {
    return engine::makeRef<ScenePlaceholder>(id);
}

std::string ScenePlaceholder::nameOf(SCENE_ID id) {
    switch (id) {
        case SCENE_COVER:
            return "cover";
        case SCENE_MAP:
            return "world map";
        case SCENE_GAME_LEVEL:
            return "level (story)";
        case SCENE_GAME_CHALLENGE:
            return "level (challenge)";
        case SCENE_GAME_NOBRAIN:
            return "level (timed)";
    }
    // The switch has no default; a number from outside the enum ends here, so 9 reads "scene 9".
    return "scene " + std::to_string(static_cast<int>(id));
}

bool ScenePlaceholder::init(SCENE_ID id) {
    if (!Layer::init()) return false;
    m_sceneId = id;
    const float h = static_cast<float>(mData::m_HEIGHT);
    if (auto bg = engine::LayerColor::create(engine::Color4B{107, 91, 140, 255}))
        addChild(bg.get(), -1);
    const engine::Color3B white{255, 255, 255};
    if (auto title = makeLine(nameOf(id), 48, h / 2 + 40, white)) addChild(title.get(), 0, 1);
    if (auto hint = makeLine("not built yet - tap to go back to the logo", 24, h / 2 - 20,
                             engine::Color3B{255, 241, 214}))
        addChild(hint.get(), 0, 2);
    // Every touch is ours: nothing else lives on this screen.
    setTouchEnabled(true);
    setTouchPriority(0);
    setSwallowsTouches(true);
    engine::log("ScenePlaceholder: standing in for the %s", nameOf(id).c_str());
    return true;
}

void ScenePlaceholder::notePage(const std::string& what) {
    // Tags 1 and 2 belong to the title and the hint. Taking the old note out first makes a second
    // call replace it instead of printing over it.
    removeChildByTag(kTagPageNote);
    const float h = static_cast<float>(mData::m_HEIGHT);
    if (auto note = makeLine(what, 24, h / 2 - 70, engine::Color3B{255, 201, 60}))
        addChild(note.get(), 0, kTagPageNote);
}

bool ScenePlaceholder::onTouchBegan(engine::Touch*) {
    return !m_leaving;
}

void ScenePlaceholder::onTouchEnded(engine::Touch*) {
    // Two fingers can both be down before the first one lifts, so the check in onTouchBegan is not
    // enough.
    if (m_leaving) return;
    engine::RefPtr<SceneLogo> logo = SceneLogo::create();
    if (!logo) return;
    m_leaving = true;
    engine::Director::getInstance().replaceScene(logo.get());
}
