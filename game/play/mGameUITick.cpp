// The display's per-frame step: pending goods, booster counts, the boss bar, the timed
// clock, and the end menus opened from the board's flags.
#include <cstdio>

#include "board/mBoss.h"
#include "board/mMapBase.h"
#include "board/mMapProps.h"
#include "core/HCSVFile.h"
#include "core/mData.h"
#include "core/mMath.h"
#include "core/mTools.h"
#include "play/EndMenus.h"
#include "play/mGameUI.h"

namespace {
constexpr int kNoneMarkTag = 2075;
}

// give() stands ahead of the switch, so it still runs on frames where the mode's own step returns
// early because an end menu has been opened.
void mGameUI::tick(float dt) {
    mTools::give();
    switch (m_mode) {
        case Game_Type_Story:
            tickStory(dt);
            break;
        case Game_Type_Challenge:
            tickChallenge(dt);
            break;
        case Game_Type_Time:
            tickTimed(dt);
            break;
    }
}

void mGameUI::refreshPropCounts(bool withGifts) {
    // The booster bar behind the slots, made with the first refresh of the level.
    mMapProps::attachTo(this, m_map, m_propIds);
    for (int i = 0; i < kSlots; ++i) {
        const int id = m_propIds[i];
        engine::ui::Widget* slot = m_slots[i];
        if (id == 0 || !slot) continue;
        // Ids start at 1 because 0 marks an empty slot, so booster 3 is counted at index 2. Gifts
        // are added in only when the caller asks for them, as the story does.
        const int count =
            mData::m_zPropNum[id - 1] + (withGifts ? mData::m_zPresentProp[id - 1] : 0);
        engine::Node* mark = slot->getChildByTag(kNoneMarkTag);
        engine::Node* label = slot->getChildByName("PropNum");
        if (count == 0) {
            if (mark) mark->setVisible(true);
            if (label) label->setVisible(false);
        } else if (label) {
            showPropCount(label, count);
            // With the default scales, 99 is drawn at 0.7 and 100 at 0.45, since the longer text
            // must fit the same slot.
            label->setScaleX(count > 99 ? m_countScaleOver99 : m_countScale);
            label->setVisible(true);
            if (mark) mark->setVisible(false);
        }
    }
}

void mGameUI::tickStory(float dt) {
    if (m_showOver || m_stepShowOver) return;
    refreshPropCounts(true);
    if (m_boss) m_boss->tick(dt);
    if (m_bossBar && m_boss) {
        // Read after the boss has ticked, so the bar shows this frame's life. It stops at 0 and is
        // touched only when the value changes.
        float h = m_boss->getBossLife();
        if (h < 0) h = 0;
        if (h != m_bossBar->getHealth()) m_bossBar->setHealth(h);
    }
    // A win on the last move raises both flags in one frame: it is a win.
    if (m_win) {
        // getStar() must run first: it fills m_starSplit, which the menu receives, and it gives 0
        // in a story unless m_win is set.
        const unsigned star = getStar();
        endMenus().openStoryWin(*this, m_score, star, m_starSplit);
        m_showOver = true;
        boardHost().complateByTye(0, static_cast<int>(star));
    } else if (m_stepOver) {
        if (hasSixthBooster()) {
            endMenus().openStepOver(*this);
        } else {
            endMenus().openStoryLose(*this);
        }
        // Holds this step back while the menu is up. Whoever clears it to play on must clear
        // m_stepOver too, or the next frame opens the menu again.
        m_stepShowOver = true;
    }
}

void mGameUI::tickChallenge(float dt) {
    if (m_showOver) return;
    refreshPropCounts(false);
    // Running out of moves is the normal end of a challenge, so it leads to the win menu and there
    // is no losing branch.
    if (m_stepOver) {
        const unsigned star = getStar();
        endMenus().openChallengeWin(*this, m_score, star, m_starSplit);
        m_showOver = true;
        setStepOver(false);
        return;
    }
    setScore(m_score);
    if (m_stepLabel) m_stepLabel->setText(std::to_string(m_step));
    setLevel(m_level);
    if (m_boss) m_boss->tick(dt);
}

void mGameUI::tickTimed(float dt) {
    if (m_showOver) return;
    setScore(m_score);
    m_timeLeft -= dt;
    if (m_timeLeft < 0) m_timeLeft = 0;
    if (m_clockLabel) m_clockLabel->setText(std::to_string(static_cast<int>(m_timeLeft)));
    if (m_clockIcon) {
        const engine::Vec2 p = m_clockIcon->getPosition();
        // The icon covers the bar's length in the total time: with the defaults, 370 / 100 gives
        // 3.7 units to the left per second.
        m_clockIcon->setPosition(engine::Vec2(p.x - m_clockBarLength / m_timeTotal * dt, p.y));
    }
    // The exact comparison works because the clock was clamped to 0 above. The board is told
    // first, and the menu waits, over several frames if need be, until m_win is set.
    if (m_timeLeft == 0) {
        if (m_map) m_map->win = true;
        if (m_win) {
            endMenus().openNoBrainOver(*this, m_score);
            if (m_clockIcon) m_clockIcon->stopAllActions();
            m_showOver = true;
        }
    }
}

unsigned mGameUI::getStar() {
    if (m_mode == Game_Type_Story && !m_win) return 0;
    HCSVFile table;
    const char* file = m_mode == Game_Type_Story ? "data/StarDesign" : "data/ChallengeRewordScore";
    table.openFile(file);
    const int row = mData::m_CurSelLevel;
    const int t1 = mMath::charToInt(table.getData(row, 1));
    const int t2 = mMath::charToInt(table.getData(row, 2));
    const int t3 = mMath::charToInt(table.getData(row, 3));
    m_starSplit = {t1, t2, t3};
    // Reaching a threshold earns its star: with 1000, 2000 and 3000, a score of 1999 gives 1 and
    // 2000 gives 2.
    if (m_score < t1) return 0;
    if (m_score < t2) return 1;
    if (m_score < t3) return 2;
    return 3;
}
