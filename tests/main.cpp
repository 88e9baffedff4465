// Test entry: every suite runs headless against the same resource roots as the game.
#include <gtest/gtest.h>

#include "engine/platform/FileUtils.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    engine::FileUtils::getInstance().setResourceRoots({PAVIX_GENERATED_ASSETS, PAVIX_SOURCE_ASSETS});
    return RUN_ALL_TESTS();
}
