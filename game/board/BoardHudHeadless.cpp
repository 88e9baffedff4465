/*
 * Stands in for a drawn display by storing what the board reports. The default host's createHud
 * makes the display; setData then hangs the level's counters and boss under the top node that init
 * made, so init must come first. A hit on the boss goes back through the display to the board's
 * help object.
 */
#include "board/BoardHudHeadless.h"

#include "board/mMapBase.h"
#include "board/mMapHelp.h"
#include "engine/base/Log.h"

namespace {

BoardHost g_defaultHost;
BoardHost* g_host = nullptr;

}  // namespace

engine::RefPtr<BoardHud> BoardHost::createHud(int gameType) {
    return BoardHudHeadless::create(gameType);
}

BoardHost& boardHost() {
    return g_host ? *g_host : g_defaultHost;
}

// The host is not owned and must outlive its use; null brings the default host back.
void setBoardHost(BoardHost* host) {
    g_host = host;
}

engine::RefPtr<HeadlessTargetCounter> HeadlessTargetCounter::create(int id, int required) {
    return engine::makeRef<HeadlessTargetCounter>(id, required);
}

bool HeadlessTargetCounter::init(int id, int required) {
    m_id = id;
    m_required = required;
    setContentSize(engine::Size(70, 70));
    return true;
}

engine::RefPtr<HeadlessBoss> HeadlessBoss::create(const BoardHudHeadless* hud) {
    return engine::makeRef<HeadlessBoss>(hud);
}

bool HeadlessBoss::init(const BoardHudHeadless* hud) {
    if (!BoardBoss::init()) return false;
    m_hud = hud;
    return true;
}

void HeadlessBoss::hit(int n) {
    // Life has no floor: hits of 60 and 50 leave -10.
    m_life -= static_cast<float>(n);
    mMapBase* board = m_hud ? m_hud->getBoard() : nullptr;
    if (board && board->help) board->help->onBossHurt();
}

engine::RefPtr<BoardHudHeadless> BoardHudHeadless::create(int gameType) {
    return engine::makeRef<BoardHudHeadless>(gameType);
}

bool BoardHudHeadless::init(int gameType) {
    if (!BoardHud::init()) return false;
    m_gameType = gameType;
    m_top = engine::Node::create();
    addChild(m_top.get());
    return true;
}

void BoardHudHeadless::setData(const std::vector<_SingelTarget>& targets, int moves,
                               _BossData boss) {
    setStep(moves);
    m_bossData = std::move(boss);
    // The list holds bare pointers kept alive by the top node, so it is cleared together with the
    // removal.
    for (BoardTargetCounter* counter : m_targets) counter->removeFromParent();
    m_targets.clear();
    if (m_boss) m_boss->removeFromParent();
    m_boss.reset();
    if (m_gameType != Game_Type_Story) return;
    if (m_bossData.id >= 1) {
        m_boss = HeadlessBoss::create(this);
        m_top->addChild(m_boss.get());
    }
    for (std::size_t i = 0; i < targets.size(); ++i) {
        auto counter = HeadlessTargetCounter::create(targets[i].id, targets[i].count);
        // Two columns: the fourth counter, i = 3, lands at (35, 35).
        counter->setPosition(35.0f * static_cast<float>(i % 2), 35.0f * static_cast<float>(i / 2));
        m_top->addChild(counter.get());
        m_targets.push_back(counter.get());
    }
}
