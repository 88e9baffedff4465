#include "DemoApplication.h"

#include "DemoScene.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"

namespace pavix {

bool DemoApplication::applicationDidFinishLaunching() {
    engine::Director& director = engine::Director::getInstance();
    // The long side of the frame maps to a 640-unit short side. Before a design
    // resolution is chosen the visible size is the frame's size in pixels.
    engine::Size frame = director.getVisibleSize();
    float longSide = frame.height > frame.width ? frame.height : frame.width;
    float shortSide = frame.height > frame.width ? frame.width : frame.height;
    int designHeight = static_cast<int>(longSide * 640.0f / shortSide);
    director.setDesignResolutionSize(640, static_cast<float>(designHeight),
                                     engine::ResolutionPolicy::ShowAll);
    director.setAnimationInterval(1.0 / 60);

    engine::RefPtr<DemoScene> scene = DemoScene::create();
    if (!scene) {
        engine::log("DemoApplication: the demonstration scene could not be built");
        return false;
    }
    director.runWithScene(scene.get());
    return true;
}

void DemoApplication::applicationDidEnterBackground() {
    engine::log("DemoApplication: entering the background");
    engine::Director::getInstance().stopAnimation();
}

void DemoApplication::applicationWillEnterForeground() {
    engine::log("DemoApplication: back in the foreground");
    engine::Director::getInstance().startAnimation();
}

}  // namespace pavix
