// Until the game's own AppDelegate takes over, the shell runs the engine demonstration.
#include "CreateApplication.h"

#include "DemoApplication.h"

namespace pavix {

std::unique_ptr<engine::Application> createApplication() {
    return std::make_unique<DemoApplication>();
}

}  // namespace pavix
