// The grammar of the "data" object's rules and the weighted draw from the pool.
#include <gtest/gtest.h>

#include "board/LevelRules.h"
#include "board/itemMaker.h"
#include "core/mMath.h"

// The text reads as moves, number of targets, then that many id and count pairs, so
// "25;2;1,30,19,10" is 25 moves with targets (1, 30) and (19, 10). A lone "0" is accepted as no
// moves and no targets, while a lone "25" is refused because the target count is missing.
TEST(LevelRules, TargetProperty) {
    const struct {
        const char* text;
        bool ok;
        int moves;
        std::vector<std::pair<int, int>> targets;
    } cases[] = {
        {"0", true, 0, {}},          {"25;2;1,30,19,10", true, 25, {{1, 30}, {19, 10}}},
        {"12;0", true, 12, {}},      {"25;2;1,30,19", false, 0, {}},  // short list
        {"25;2", false, 0, {}},      {"25", false, 0, {}},
        {"", false, 0, {}},          {"x;1;1,3", false, 0, {}},
        {"25;1;1,3x", false, 0, {}}, {"25;1;0,3", false, 0, {}},  // no piece 0
        {"-2;1;1,3", false, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts at a value no accepted row expects, so a reader that returns true without writing
        // moves fails even for "0".
        int moves = -1;
        std::vector<_SingelTarget> targets;
        std::string error;
        EXPECT_EQ(readTargetProperty(c.text, moves, targets, error), c.ok) << error;
        // A refused text only has to leave a message; what it leaves in moves and targets is not
        // pinned here.
        if (!c.ok) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(moves, c.moves);
        // Stops the test on a size mismatch, since the loop below indexes both lists with one
        // counter.
        ASSERT_EQ(targets.size(), c.targets.size());
        for (std::size_t i = 0; i < targets.size(); ++i) {
            EXPECT_EQ(targets[i].id, c.targets[i].first);
            EXPECT_EQ(targets[i].count, c.targets[i].second);
        }
    }
}

TEST(LevelRules, BossProperty) {
    const struct {
        const char* text;
        bool ok;
        int id;
        float factor;
        int extra;
        const char* list;
    } cases[] = {
        {"0", true, 0, 0, 0, ""},
        {"", true, 0, 0, 0, ""},
        {"0;2.5;3;1,2", true, 0, 0, 0, ""},  // id 0: nothing else counts
        {"-1;2.5;3;1,2", true, 0, 0, 0, ""},
        {"2;1.5;3;1,4,19,2", true, 2, 1.5f, 3, "1,4,19,2"},
        {"1;0.5;0", true, 1, 0.5f, 0, ""},
        {"3;x;0;1,2", false, 0, 0, 0, ""},
        {"3;1.0", false, 0, 0, 0, ""},
        {"3;1.0;0;1,2,3", false, 0, 0, 0, ""},  // attacks come in pairs
        {"boss", false, 0, 0, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        _BossData boss;
        std::string error;
        EXPECT_EQ(readBossProperty(c.text, boss, error), c.ok) << error;
        // Checked for refused texts too: "3;1.0;0;1,2,3" has a readable id and factor, yet the
        // boss must still show id 0, factor 0 and an empty list.
        EXPECT_EQ(boss.id, c.id);
        EXPECT_FLOAT_EQ(boss.damageFactor, c.factor);
        EXPECT_EQ(boss.extra, c.extra);
        EXPECT_EQ(boss.attackList, c.list);
    }
}

TEST(LevelRules, ItemsProperty) {
    const struct {
        const char* text;
        bool ok;
        std::size_t entries;
    } cases[] = {
        {"4;1,0.3,2,0.3,3,0.2,4,0.2", true, 4},
        {"2;19,0.5,1,0.5", true, 2},
        {"1;7,1", true, 1},
        {"3", false, 0},
        {"", false, 0},
        {"3;1,0.5,2,0.5", false, 0},    // short list
        {"2;19,0.5,20,0.5", false, 0},  // nothing the fill can use
        {"2;1,0,2,0", false, 0},        // weights of 0 are never drawn
        {"2;1,0.5,2,-0.5", false, 0},
        {"2;1,half,2,0.5", false, 0},
        {"0;", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<PoolEntry> pool;
        std::string error;
        EXPECT_EQ(readItemsProperty(c.text, pool, error), c.ok) << error;
        // Also holds on failure: "3;1,0.5,2,0.5" has two readable pairs but must leave the pool
        // empty, not half filled.
        EXPECT_EQ(pool.size(), c.entries);
    }
}

TEST(ItemPool, DrawTakesTheFirstRunningWeightThatReachesR) {
    // Pool of ids 1, 2, 3 with weights 0.5, 0.3, 0.2 (running 0.5, 0.8, 1.0), and one whose
    // weights sum to 0.9.
    const std::vector<int> ids = {1, 2, 3};
    const std::vector<float> full = {0.5f, 0.5f + 0.3f, 0.5f + 0.3f + 0.2f};
    const std::vector<float> short_ = {0.5f, 0.8f, 0.9f};
    // Restates the draw rule independently: r = 5000 gives v = 0.5 and takes id 1, r = 5001 moves
    // on to id 2, and a v above the last running weight gives 0.
    auto expected = [&](const std::vector<float>& weights, int r) {
        const float v = static_cast<float>(r) / 10000.0f;
        for (std::size_t i = 0; i < ids.size(); ++i)
            if (weights[i] >= v) return ids[i];
        return 0;
    };
    int zeros = 0;
    for (std::uint32_t seed = 1; seed <= 400; ++seed) {
        mMath::seed(seed);
        const int r = mMath::random(10000);
        for (const auto* weights : {&full, &short_}) {
            // Seeding again replays the number read into r, so the expected id can be worked out
            // from it. It is repeated for each pool because the previous draw has moved the
            // generator on.
            mMath::seed(seed);
            const int id = itemMaker::getItemId(ids, *weights);
            EXPECT_EQ(id, expected(*weights, r)) << "seed " << seed << " r " << r;
            // Only the pool ending at 0.9 is counted; without this count the test could pass with
            // no seed ever reaching the gap above 0.9.
            if (weights == &short_ && id == 0) ++zeros;
        }
    }
    EXPECT_GT(zeros, 0);  // draws past 0.9 give no id
}
