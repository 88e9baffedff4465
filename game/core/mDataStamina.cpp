// Stamina: one point back per recovery period up to the maximum, on the game's own clock.
#include <climits>

#include "core/CoreServices.h"
#include "core/GameClock.h"
#include "core/SaveKeys.h"
#include "core/mData.h"
#include "core/mSave.h"
#include "engine/base/Log.h"

namespace {

int clampToInt(long long v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

}  // namespace

int mData::recoverPeriod() {
    // A period below one second would divide by zero; the load repairs it, this guards
    // the values set in between.
    return m_RecoverTime >= 1 ? m_RecoverTime : kDefaultRecoverTime;
}

int mData::nowSeconds() {
    return clampToInt(static_cast<long long>(GameClock::localSeconds()) + m_TimeInterval);
}

int mData::getCount() {
    const int period = recoverPeriod();
    const int now = nowSeconds();
    long long elapsed = static_cast<long long>(now) - m_lastChangeTime;
    if (elapsed < 0) elapsed = 0;  // the clock stepped back: nothing earned
    addTiliByTime(clampToInt(elapsed / period));
    m_lastCount = clampToInt(static_cast<long long>(m_lastCount) - elapsed % period);
    m_lastChangeTime = now;
    if (m_lastCount <= 0) {
        // One point for every period the countdown ran past zero, all at once, so a wild
        // countdown from a damaged save cannot keep the frame busy.
        const long long periods = -static_cast<long long>(m_lastCount) / period + 1;
        m_lastCount = clampToInt(m_lastCount + periods * period);
        addTiliByTime(clampToInt(periods));
    }
    return m_lastCount;
}

void mData::addTiliByTime(int n) {
    if (n == 0 || m_Tili >= m_MaxTili) return;
    long long tili = static_cast<long long>(m_Tili) + n;
    if (tili > m_MaxTili) tili = m_MaxTili;
    if (tili < 0) tili = 0;
    m_Tili = static_cast<int>(tili);
    mSave::setIntForKey(SaveKeys::kLastTiliChangeTime, nowSeconds());
    mSave::setIntForKey(SaveKeys::kLastTiliCount, m_lastCount);
    mSave::setIntForKey(SaveKeys::kTiLi, m_Tili);
    mSave::flush();
}

int mData::loadCount() {
    m_lastNetTime = mSave::getIntForKey(SaveKeys::kLastNetTime);
    m_Tili = mSave::getIntForKey(SaveKeys::kTiLi);
    const int savedChange = mSave::getIntForKey(SaveKeys::kLastTiliChangeTime);
    engine::log("lastSysCount = %d", savedChange);
    int savedCount = mSave::getIntForKey(SaveKeys::kLastTiliCount);
    const int now = nowSeconds();

    // Without trusted time the saved stamina stands and nothing is credited offline.
    if (!coreServices().linkNet() || m_isOverTime) return 0;

    const long long elapsed = static_cast<long long>(now) - savedChange;
    if (elapsed < 0) {
        mSave::setIntForKey(SaveKeys::kLastTiliChangeTime, now);
        m_lastCount = savedCount;
        return 0;
    }
    const int period = recoverPeriod();
    int credited = clampToInt(elapsed / period);
    const int partial = static_cast<int>(elapsed % period);
    savedCount = clampToInt(static_cast<long long>(savedCount) - partial);
    if (savedCount < 0) {
        savedCount += period;
        credited = clampToInt(static_cast<long long>(credited) + 1);
    }
    m_lastChangeTime = now;
    m_lastCount = savedCount;
    addTiliByTime(credited);
    mSave::setIntForKey(SaveKeys::kLastTiliChangeTime, now);
    mSave::setIntForKey(SaveKeys::kLastTiliCount, m_lastCount);
    engine::log("LogCount Net Inteval = %d", m_TimeInterval);
    engine::log("LogCount Time Inteval = %d", partial);
    engine::log("LogCount LastCount = %d", m_lastCount);
    return credited;
}

void mData::addTiliBySet(int n, bool flush) {
    const long long after = static_cast<long long>(m_Tili) + n;
    if (m_Tili >= m_MaxTili && after < m_MaxTili) {
        // A full bar starts to empty: the countdown to the next point starts now.
        m_lastCount = recoverPeriod();
        mSave::setIntForKey(SaveKeys::kLastTiliChangeTime, nowSeconds());
        mSave::setIntForKey(SaveKeys::kLastTiliCount, m_lastCount);
    }
    m_Tili = after < 0 ? 0 : clampToInt(after);
    mSave::setIntForKey(SaveKeys::kTiLi, m_Tili);
    if (flush) mSave::flush();
}

void mData::addMaxTili(int n) {
    if (n < 1) return;
    m_MaxTili = clampToInt(static_cast<long long>(m_MaxTili) + n);
    mSave::setIntForKey(SaveKeys::kMaxTiliLimit, m_MaxTili);
    mSave::flush();
}

void mData::setInfinity() {
    m_isHaveInfinity = true;
    m_Tili = 0;
    addTiliBySet(kInfiniteTili, true);
    mSave::setIntForKey(SaveKeys::kIsHaveInfinity, 1);
    mSave::flush();
}

void mData::setlastCount(long seconds) {
    m_lastCount = clampToInt(seconds);
}
