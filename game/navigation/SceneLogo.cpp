#include "navigation/SceneLogo.h"

#include "core/mData.h"
#include "engine/text/LabelTTF.h"

engine::RefPtr<SceneLogo> SceneLogo::create() {
    return engine::makeRef<SceneLogo>();
}

bool SceneLogo::init() {
    if (!Scene::init()) return false;
    const float x = static_cast<float>(mData::m_WIDTH / 2);
    const float y = static_cast<float>(mData::m_HEIGHT / 2);
    if (engine::RefPtr<engine::LabelTTF> title = engine::LabelTTF::create("pavix", "Arial", 72)) {
        title->setName("title");
        title->setPosition(x, y + 60);
        addChild(title.get(), 0, -1);
    }
    if (engine::RefPtr<engine::LabelTTF> line =
            engine::LabelTTF::create("a match-three puzzle", "Arial", 30)) {
        line->setName("subtitle");
        line->setPosition(x, y - 20);
        addChild(line.get(), 0, -1);
    }
    return true;
}
