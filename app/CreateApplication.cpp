// The shell runs the game's application object. The engine demonstration
// (DemoApplication) stays for the engine's own showcase.
#include "CreateApplication.h"

#include "core/AppDelegate.h"

namespace pavix {

std::unique_ptr<engine::Application> createApplication() {
    return std::make_unique<AppDelegate>();
}

}  // namespace pavix
