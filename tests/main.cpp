// Test entry: every suite runs headless against the same resource roots as the game.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/FileUtils.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // No window and no sound card on a test machine; a caller's own choice still wins.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::FileUtils::getInstance().setResourceRoots({PAVIX_GENERATED_ASSETS, PAVIX_SOURCE_ASSETS});
    return RUN_ALL_TESTS();
}
