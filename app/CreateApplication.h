#pragma once
// The shell's one hook into the program it runs: the application object it drives.
#include <memory>

#include "engine/platform/Application.h"

namespace pavix {

std::unique_ptr<engine::Application> createApplication();

}  // namespace pavix
