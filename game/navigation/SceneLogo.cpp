/*
 * Plays two timed sequences side by side and then hands over to the loading scene. createScene
 * starts one on each picture with no signal between them; they keep step only because both are
 * built from the same times. The first picture shows until 2 s and has faded out at 2.5 s, when
 * the second appears; that one is full at 3 s and holds until 5 s. The callback at the end of its
 * sequence leaves the scene.
 */
#include "navigation/SceneLogo.h"

#include "core/mData.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "navigation/SceneLoading.h"

namespace {

constexpr float kFirstShown = 2.0f;
constexpr float kFade = 0.5f;
constexpr float kSecondShown = 2.0f;

}  // namespace

engine::RefPtr<SceneLogo> SceneLogo::create() {
    return engine::makeRef<SceneLogo>();
}

bool SceneLogo::init() {
    if (!Scene::init()) return false;
    createScene();
    return true;
}

// The added 100 keeps the first picture narrower than the design: with a design width of 640, a
// picture 700 wide gets 640 / 800 = 0.8 and is drawn 560 wide.
float SceneLogo::logoScale(float firstPictureWidth) {
    // A missing picture has no width; the other one is then shown at its own size.
    if (!(firstPictureWidth > 0)) return 1.0f;
    return static_cast<float>(mData::m_WIDTH) / (firstPictureWidth + 100.0f);
}

void SceneLogo::createScene() {
    const int w = mData::m_WIDTH;
    const int h = mData::m_HEIGHT;
    if (auto ground = engine::LayerColor::create(engine::Color4B{235, 248, 255, 255}))
        addChild(ground.get());

    const engine::Vec2 centre(static_cast<float>(w / 2), static_cast<float>(h / 2));
    m_logo1 = engine::Sprite::create("image/logo1.png");
    const float scale = logoScale(m_logo1 ? m_logo1->getContentSize().width : 0.0f);
    if (m_logo1) {
        m_logo1->setPosition(centre);
        m_logo1->setScale(scale);
        addChild(m_logo1.get());
    }
    m_logo2 = engine::Sprite::create("image/logo2.png");
    if (m_logo2) {
        m_logo2->setPosition(centre);
        m_logo2->setScale(scale);
        // Stays hidden until the Show action below, which comes when the first picture's fade
        // ends.
        m_logo2->setVisible(false);
        m_logo2->setOpacity(0);  // it fades in from transparent
        addChild(m_logo2.get());
    }

    if (m_logo1)
        m_logo1->runAction(engine::Sequence::create(engine::DelayTime::create(kFirstShown),
                                                    engine::FadeOut::create(kFade)));
    engine::log("LOGO");

    auto next = engine::CallFunc::create([this] { actionCallBack(); });
    if (m_logo2) {
        m_logo2->runAction(engine::Sequence::create(
            engine::DelayTime::create(kFirstShown + kFade), engine::Show::create(),
            engine::FadeIn::create(kFade), engine::DelayTime::create(kSecondShown), next));
    } else {
        // Without the second picture the scene still moves on at the same time.
        runAction(engine::Sequence::create(
            engine::DelayTime::create(kFirstShown + kFade + kFade + kSecondShown), next));
    }
}

void SceneLogo::actionCallBack() {
    if (m_leaving) return;
    engine::RefPtr<engine::Scene> loading = SceneLoading::scene(SCENE_COVER, PAGE_NONE);
    if (!loading) {
        engine::log("SceneLogo: the loading scene could not be built");
        return;
    }
    // Set only once there is a scene to go to, and before replaceScene, so a further call does
    // nothing.
    m_leaving = true;
    engine::Director::getInstance().replaceScene(loading.get());
}
