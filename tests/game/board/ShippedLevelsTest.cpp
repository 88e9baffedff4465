// Every level file the game ships loads, with several seeds, into a board whose start fill
// leaves no run of three and no playable cell empty.
#include <gtest/gtest.h>

#include <filesystem>

#include "BoardTestSupport.h"
#include "board/ShippedLevels.h"

namespace {

std::vector<int> shippedLevels() {
    return shippedLevelNumbers(std::string(PAVIX_SOURCE_ASSETS) + "/image/stage");
}

}  // namespace

TEST_F(BoardTest, EveryShippedLevelStartsWithoutARunOfThree) {
    // Only the game's own content: a fixture must not stand in for a shipped level.
    engine::FileUtils::getInstance().setResourceRoots(
        {PAVIX_GENERATED_ASSETS, PAVIX_SOURCE_ASSETS});
    const std::vector<int> levels = shippedLevels();
    if (levels.empty()) GTEST_SKIP() << "no level files in assets/image/stage yet";
    for (int level : levels) {
        const int mode = level >= 400 ? Game_Type_Time : Game_Type_Story;
        for (std::uint32_t seed : {1u, 7u, 1234u, 99991u}) {
            SCOPED_TRACE(testing::Message() << "level " << level << " seed " << seed);
            mMath::seed(seed);
            logText.clear();
            auto board = load(level, mode);
            ASSERT_TRUE(board) << logText;
            EXPECT_FALSE(hasRunOfThree(*board));
            for (int y = 0; y < board->rows(); ++y)
                for (int x = 0; x < board->columns(); ++x)
                    if (board->getCell(x, y) & CELL_PLAYABLE) {
                        EXPECT_TRUE(board->getCell(x, y) & CELL_OCCUPIED) << x << "," << y;
                    }
        }
    }
}
