// Freezing and releasing the level for the pause menu: the board's step, its pieces and
// effects, the flying pieces, the display's step and its moving labels. The mascot, the
// boss and the booster bar keep their own animations.
#include "board/mMapBase.h"
#include "core/mData.h"
#include "play/SceneGame.h"
#include "play/mGameUI.h"

void mGameUI::_nodePauseSchedulerAndActions(engine::Node* node) {
    if (!node) return;
    for (const auto& child : node->getChildren()) child->pauseSchedulerAndActions();
}

void mGameUI::_nodeResumeSchedulerAndActions(engine::Node* node) {
    if (!node) return;
    for (const auto& child : node->getChildren()) child->resumeSchedulerAndActions();
}

void mGameUI::onPause() {
    if (m_map) {
        _nodePauseSchedulerAndActions(m_map->buffBox);
        _nodePauseSchedulerAndActions(m_map->itemBox);
        _nodePauseSchedulerAndActions(m_map->effectBox);
        _nodePauseSchedulerAndActions(m_map->glowBox);
    }
    _nodePauseSchedulerAndActions(SceneGame::getItemFlyLayer());
    pauseSchedulerAndActions();
    if (m_map) m_map->pauseSchedulerAndActions();
    if (m_stepLabel) m_stepLabel->pauseSchedulerAndActions();
    if (m_warning) m_warning->pauseSchedulerAndActions();
    if (mData::m_CurMode == 2 && m_clockIcon) m_clockIcon->pauseSchedulerAndActions();
}

void mGameUI::onResume() {
    if (m_map) {
        _nodeResumeSchedulerAndActions(m_map->buffBox);
        _nodeResumeSchedulerAndActions(m_map->glowBox);
        _nodeResumeSchedulerAndActions(m_map->effectBox);
        _nodeResumeSchedulerAndActions(m_map->itemBox);
    }
    _nodeResumeSchedulerAndActions(SceneGame::getItemFlyLayer());
    resumeSchedulerAndActions();
    if (m_map) m_map->resumeSchedulerAndActions();
    if (m_stepLabel) m_stepLabel->resumeSchedulerAndActions();
    if (m_warning) m_warning->resumeSchedulerAndActions();
    if (mData::m_CurMode == 2 && m_clockIcon) m_clockIcon->resumeSchedulerAndActions();
}
