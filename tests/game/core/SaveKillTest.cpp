// A player's save must survive the process dying in the middle of writing it: a child
// process saves over and over and is killed (SIGKILL) at a random moment; the next start
// must read a whole save, the last one committed or the one before, never a broken one.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "CoreTestSupport.h"
#include "core/SaveKeys.h"
#include "core/mTools.h"

namespace {

// One save of generation g: three values in three places, committed together.
[[noreturn]] void saveForever() {
    ::alarm(10);  // never outlive a parent that failed to kill us
    for (;;) {
        mData::addJewel(1, false);
        const int g = mData::m_Jewel;
        mSave::setIntForKey(SaveKeys::kTiLi, g);
        mData::saveStageData(1, 3, false, static_cast<unsigned>(g), 0, 0);  // commits
    }
}

class SaveKillTest : public CoreTest {};

}  // namespace

TEST_F(SaveKillTest, AKilledSaveLeavesTheOldOrTheNewSaveNeverABrokenOne) {
    mTools::loadAll();  // the first run's save, generation 0
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> delayMicros(0, 20000);
    int lastGeneration = 0;
    int kills = 0;
    for (int round = 0; round < 60; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) saveForever();
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        ++kills;

        // The next start.
        logText.clear();
        relaunch();
        ASSERT_TRUE(mTools::checkSave()) << "round " << round << ": the save was lost\n" << logText;
        mTools::loadAll();
        const int g = mData::m_Jewel;
        SCOPED_TRACE("round " + std::to_string(round) + ", generation " + std::to_string(g));
        EXPECT_EQ(mSave::getIntForKey(SaveKeys::kTiLi), g);
        EXPECT_EQ(mData::getStageData(1).storyScore, g);
        EXPECT_EQ(mData::getStageData(1).star, g > 0 ? 3 : 0);
        EXPECT_GE(g, lastGeneration);
        EXPECT_EQ(logText.find("unreadable"), std::string::npos) << logText;
        lastGeneration = g;
    }
    EXPECT_EQ(kills, 60);
    // The children got far enough to commit many saves between them.
    EXPECT_GE(lastGeneration, 10);
}
