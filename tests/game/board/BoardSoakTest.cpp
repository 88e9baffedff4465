// Every shipped level played headless with random moves, the board checked for
// consistency after every frame; and the same seed and moves always give the same game.
#include <gtest/gtest.h>

#include <filesystem>

#include "BoardTestSupport.h"
#include "board/BoardDriver.h"
#include "board/ShippedLevels.h"
#include "support/SoakMoves.h"

namespace {

std::vector<int> shippedLevels() {
    return shippedLevelNumbers(std::string(PAVIX_SOURCE_ASSETS) + "/image/stage");
}

class BoardSoakTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        // The game's own levels, not the loader's fixtures.
        engine::FileUtils::getInstance().setResourceRoots(
            {PAVIX_GENERATED_ASSETS, PAVIX_SOURCE_ASSETS});
    }
    static int modeOf(int level) { return level >= 400 ? Game_Type_Time : Game_Type_Story; }
    // Plays the soak's random moves on every shipped level, checking every frame.
    void soak(bool logicOnly);
};

}  // namespace

void BoardSoakTest::soak(bool logicOnly) {
    const std::vector<int> levels = shippedLevels();
    ASSERT_FALSE(levels.empty());
    const int moves = testsupport::soakMoves({.optimised = 500, .debug = 30, .sanitized = 12});
    for (int level : levels) {
        SCOPED_TRACE("level " + std::to_string(level));
        BoardDriver driver;
        driver.setLogicOnly(logicOnly);
        std::uint32_t seed = 1000 + static_cast<std::uint32_t>(level);
        ASSERT_TRUE(driver.load(level, modeOf(level), seed));
        driver.setCheckEveryFrame(true);
        int played = 0, refused = 0, games = 1;
        while (played < moves) {
            BoardDriver::Move m;
            if (!driver.waitStable() || !driver.pickMove(m, 10)) {
                // Won, out of moves or stuck: a new game of the same level.
                const BoardDriver::Result r = driver.result();
                ASSERT_TRUE(r.won || r.outOfMoves) << "the board did not settle";
                ASSERT_EQ(driver.firstFault(), "");
                ASSERT_TRUE(driver.load(level, modeOf(level), ++seed));
                driver.setCheckEveryFrame(true);
                ++games;
                continue;
            }
            if (!driver.play(m)) ++refused;
            ++played;
            ASSERT_EQ(driver.firstFault(), "") << "after move " << played;
        }
        EXPECT_EQ(refused, 0);
        EXPECT_LE(games, moves);
    }
}

TEST_F(BoardSoakTest, RandomMovesKeepEveryLevelConsistent) {
    soak(false);
}

TEST_F(BoardSoakTest, LogicOnlyRandomMovesKeepEveryLevelConsistent) {
    soak(true);
}

TEST_F(BoardSoakTest, TheSameSeedAndMovesGiveTheSameGame) {
    const auto play = [](std::uint32_t seed) {
        BoardDriver driver;
        EXPECT_TRUE(driver.load(400, Game_Type_Time, seed));
        for (int i = 0; i < 12; ++i) {
            BoardDriver::Move m;
            if (!driver.waitStable() || !driver.pickMove(m)) break;
            driver.play(m);
        }
        return driver.result();
    };
    const BoardDriver::Result a = play(42), b = play(42), c = play(43);
    EXPECT_EQ(a.digest, b.digest);
    EXPECT_EQ(a.score, b.score);
    EXPECT_EQ(a.movesUsed, 12);
    EXPECT_GT(a.score, 0);
    EXPECT_NE(a.digest, c.digest);
}
