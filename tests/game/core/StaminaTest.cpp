/*
 * These tests move a fake clock and check how much stamina the elapsed time earns and what is left
 * of the countdown to the next point. getCount() takes one step from the values in memory, while
 * loadCount() does the same from the saved values after time away. Both take whole 3600-second
 * periods first, then subtract the rest from the countdown, which wraps into one more point when
 * it runs out. The tests also separate values that are merely set in the save from those that are
 * committed.
 */
#include "CoreTestSupport.h"
#include "core/mTools.h"

namespace {

class StaminaTest : public CoreTest {
protected:
    // Stamina t of 8, countdown c, the last step at the current time.
    void start(int tili, int countdown) {
        // The statics of mData are set directly, so nothing is saved here and a test can tell
        // later whether a step wrote a key.
        mData::m_Tili = tili;
        mData::m_lastCount = countdown;
        mData::m_lastChangeTime = mData::nowSeconds();
    }
};

// 4000 s is one period of 3600 and 400 s over. The countdown of 100 less 400 is -300, which wraps
// to 3300 and earns a second point: 3 + 2 = 5.
TEST_F(StaminaTest, StepCreditsWholePeriodsAndTheWrappedCountdown) {
    start(3, 100);
    clock += 4000;
    EXPECT_EQ(mData::getCount(), 3300);
    EXPECT_EQ(mData::m_Tili, 5);
    EXPECT_EQ(mData::m_lastChangeTime, clock);
    EXPECT_EQ(committedString("TiLi"), "5");
    EXPECT_EQ(committedString("LastTiliCount"), "3300");
    EXPECT_EQ(committedString("LastTiliChangeTime"), std::to_string(clock));
}

// The countdown never shows 0: the step that reaches it credits the point and returns a full 3600.
TEST_F(StaminaTest, StepsOfOneSecondCountDownAndCreditAtZero) {
    start(0, 3);
    for (int expected : {2, 1}) {
        ++clock;
        EXPECT_EQ(mData::getCount(), expected);
    }
    EXPECT_EQ(mData::m_Tili, 0);
    ++clock;
    EXPECT_EQ(mData::getCount(), 3600);
    EXPECT_EQ(mData::m_Tili, 1);
}

// 100 - 150 = -50 wraps to 3550, but the point it would earn is dropped at the maximum of 8. The
// empty string shows that the key was not written.
TEST_F(StaminaTest, AFullBarSavesNothingButTheCountdownRuns) {
    start(8, 100);
    clock += 150;
    EXPECT_EQ(mData::getCount(), 3550);
    EXPECT_EQ(mData::m_Tili, 8);
    EXPECT_EQ(mSave::getStringForKey("TiLi"), "");
}

// The step back still moves the last change time to the earlier clock. If it stayed an hour ahead,
// the next 100 s would count for nothing and the countdown would stay at 500.
TEST_F(StaminaTest, AClockSteppingBackEarnsNothing) {
    start(2, 500);
    clock -= 3600;
    EXPECT_EQ(mData::getCount(), 500);
    EXPECT_EQ(mData::m_Tili, 2);
    EXPECT_EQ(mData::m_lastChangeTime, clock);
    clock += 100;  // counting resumes from the earlier time
    EXPECT_EQ(mData::getCount(), 400);
}

// The clock itself stands still; the correction alone makes 7200 s pass. That is exactly two
// periods, so two points come in and the countdown keeps its 1000.
TEST_F(StaminaTest, TheTimeCorrectionIsPartOfNow) {
    start(1, 1000);
    mData::m_TimeInterval = 7200;  // network time says two hours later
    EXPECT_EQ(mData::getCount(), 1000);
    EXPECT_EQ(mData::m_Tili, 3);
}

// At 8 of 8 the old countdown has no meaning, so spending starts a full period from now. Below the
// maximum a period is already running and must not be lost.
TEST_F(StaminaTest, SpendingFromAFullBarRestartsTheCountdown) {
    start(8, 1234);
    clock += 10;
    mData::addTiliBySet(-1, true);
    EXPECT_EQ(mData::m_Tili, 7);
    EXPECT_EQ(mData::m_lastCount, 3600);
    EXPECT_EQ(committedString("LastTiliCount"), "3600");
    EXPECT_EQ(committedString("LastTiliChangeTime"), std::to_string(clock));
    EXPECT_EQ(committedString("TiLi"), "7");

    mData::m_lastCount = 900;
    mData::addTiliBySet(-1, false);  // from 7 of 8: the countdown goes on
    EXPECT_EQ(mData::m_lastCount, 900);
    // With false the new value is set but not committed, so the save reads 6 while the committed
    // copy still holds 7.
    EXPECT_EQ(mSave::getIntForKey("TiLi"), 6);
    EXPECT_EQ(committedString("TiLi"), "7");
}

// Additions are not capped at 8, and ten hours neither add to 11 nor cut it back to the maximum.
// Spending more than there is stops at 0 rather than going negative.
TEST_F(StaminaTest, PurchasesMayExceedTheMaximumAndThenNothingRegenerates) {
    start(5, 100);
    mData::addTiliBySet(6, true);
    EXPECT_EQ(mData::m_Tili, 11);
    clock += 10 * 3600;
    mData::getCount();
    EXPECT_EQ(mData::m_Tili, 11);
    mData::addTiliBySet(-20, true);
    EXPECT_EQ(mData::m_Tili, 0);
}

// Five periods would give 6 + 5 = 11; time credits are cut at 8, unlike purchases.
TEST_F(StaminaTest, CreditsStopAtTheMaximum) {
    start(6, 10);
    clock += 5 * 3600;
    mData::getCount();
    EXPECT_EQ(mData::m_Tili, 8);
}

TEST_F(StaminaTest, MaximumRisesOnlyByPositiveSteps) {
    mData::addMaxTili(0);
    mData::addMaxTili(-3);
    EXPECT_EQ(mData::m_MaxTili, 8);
    EXPECT_EQ(mSave::getStringForKey("MaxTiliLimit"), "");
    mData::addMaxTili(8);
    EXPECT_EQ(mData::m_MaxTili, 16);
    EXPECT_EQ(committedString("MaxTiliLimit"), "16");
}

// There is no separate unlimited mode in the arithmetic: 99999 lies far above the maximum, so time
// adds nothing, and spending lowers it as usual.
TEST_F(StaminaTest, InfinityIsACountThatNeverRegenerates) {
    start(4, 100);
    mData::setInfinity();
    EXPECT_EQ(mData::m_Tili, 99999);
    EXPECT_EQ(committedString("IsHaveInfinity"), "1");
    EXPECT_EQ(committedString("TiLi"), "99999");
    clock += 48 * 3600;
    mData::getCount();
    EXPECT_EQ(mData::m_Tili, 99999);
    mData::addTiliBySet(-1, true);  // starting a level still costs a point
    EXPECT_EQ(mData::m_Tili, 99998);
}

// A period of 0 would be a division by zero, and adding 3600 again and again to -2000000000 would
// take over half a million rounds. The result must still be a countdown from 1 to 3600.
TEST_F(StaminaTest, ABrokenPeriodOrCountdownNeitherDividesByZeroNorSpins) {
    start(0, -2000000000);
    mData::m_RecoverTime = 0;
    clock += 5;
    const int left = mData::getCount();
    EXPECT_GE(left, 1);
    EXPECT_LE(left, 3600);
    EXPECT_EQ(mData::m_Tili, 8);
}

// 7300 s away is two periods and 100 s: two points, and the countdown drops from 200 to 100. The
// return value is the number of points credited, and the new pair is saved at once so that the
// same absence is not credited twice.
TEST_F(StaminaTest, LoadCountCreditsTheTimeAwayFromTheSavedPair) {
    mSave::setIntForKey("TiLi", 3);
    mSave::setIntForKey("LastTiliChangeTime", clock - 7300);
    mSave::setIntForKey("LastTiliCount", 200);
    mSave::setIntForKey("LastNetTime", 123);
    EXPECT_EQ(mData::loadCount(), 2);
    EXPECT_EQ(mData::m_Tili, 5);
    EXPECT_EQ(mData::m_lastCount, 100);
    EXPECT_EQ(mData::m_lastChangeTime, clock);
    EXPECT_EQ(mData::m_lastNetTime, 123);
    EXPECT_EQ(mSave::getIntForKey("LastTiliChangeTime"), clock);
    EXPECT_EQ(mSave::getIntForKey("LastTiliCount"), 100);
    EXPECT_TRUE(logged("LogCount LastCount = 100"));
}

// No whole period has passed, yet 200 - 500 = -300 wraps to 3300 and earns the one point.
TEST_F(StaminaTest, LoadCountWrapsAnOverrunCountdownIntoOneMorePoint) {
    mSave::setIntForKey("TiLi", 0);
    mSave::setIntForKey("LastTiliChangeTime", clock - 500);
    mSave::setIntForKey("LastTiliCount", 200);
    EXPECT_EQ(mData::loadCount(), 1);
    EXPECT_EQ(mData::m_lastCount, 3300);
}

// The saved time is replaced by the present one, so later steps count from now and not from 600 s
// ahead.
TEST_F(StaminaTest, LoadCountWithAFutureChangeTimeCreditsNothing) {
    mSave::setIntForKey("TiLi", 2);
    mSave::setIntForKey("LastTiliChangeTime", clock + 600);
    mSave::setIntForKey("LastTiliCount", 321);
    EXPECT_EQ(mData::loadCount(), 0);
    EXPECT_EQ(mData::m_Tili, 2);
    EXPECT_EQ(mData::m_lastCount, 321);
    EXPECT_EQ(mSave::getIntForKey("LastTiliChangeTime"), clock);
}

// Either condition alone, no network or m_isOverTime, blocks the credit. The five hours would
// otherwise fill the bar; 777 differs from the saved 100 to show that the countdown in memory is
// not even replaced.
TEST_F(StaminaTest, WithoutTrustedTimeTheSavedStaminaStandsUncredited) {
    for (int variant = 0; variant < 2; ++variant) {
        mData::restoreInitialValues();
        mSave::setIntForKey("TiLi", 4);
        mSave::setIntForKey("LastTiliChangeTime", clock - 5 * 3600);
        mSave::setIntForKey("LastTiliCount", 100);
        mData::m_lastCount = 777;
        if (variant == 0)
            coreServices().isLinkNet = [] { return false; };
        else
            mData::m_isOverTime = true;
        EXPECT_EQ(mData::loadCount(), 0);
        EXPECT_EQ(mData::m_Tili, 4);
        EXPECT_EQ(mData::m_lastCount, 777);
        resetCoreServices();
    }
}

// 2 + 1 = 3 points are saved before the relaunch. The 7260 s that follow are two periods and 60 s,
// which makes 5 points and takes the 60 s off a full countdown.
TEST_F(StaminaTest, OfflineTimeIsCreditedAtTheNextLaunch) {
    mTools::loadAll();
    mData::addTiliBySet(2, true);
    mData::m_lastChangeTime = clock;
    mData::addTiliByTime(1);  // saves the pair at this moment
    relaunch();
    clock += 2 * 3600 + 60;
    mTools::loadAll();
    EXPECT_EQ(mData::m_Tili, 3);  // saved value, before trusted time arrives
    EXPECT_EQ(mData::loadCount(), 2);
    EXPECT_EQ(mData::m_Tili, 5);
    EXPECT_EQ(mData::m_lastCount, 3600 - 60);
}

}  // namespace
