#pragma once
// The application that shows the engine demonstration scene. It sets up the director the
// way the game's start-up will: 640 units across, the height following the frame's shape.
#include "engine/platform/Application.h"

namespace pavix {

class DemoApplication : public engine::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

}  // namespace pavix
