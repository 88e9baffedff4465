/*
 * Runs a level's tutorial as a chain of steps read from the level text. nextStep finds the next
 * usable script, builds its node and puts it in the scene; board events and touches are then
 * passed to that node until one sets its isDone. check removes the finished step and sets isReady,
 * which lets nextStep move on. The run ends through finish, called from outside or by update when
 * the level is over.
 */
#include "board/mMapHelp.h"

#include <cstdio>

#include "board/LevelStoryText.h"
#include "board/mMapBase.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

engine::RefPtr<mMapHelp> mMapHelp::create() {
    return engine::makeRef<mMapHelp>();
}

bool mMapHelp::init() {
    if (!engine::Layer::init()) return false;
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    stepIndex = 0;
    isReady = true;
    helpNode.reset();
    scheduleUpdate();
    return true;
}

void mMapHelp::registerWithTouchDispatcher() {
    engine::Director::getInstance().getTouchDispatcher().addTargetedDelegate(this, kTouchPriority,
                                                                             true);
}

void mMapHelp::onExit() {
    // The step stands in the level scene: it goes with the driver.
    if (helpNode) helpNode->removeFromParent();
    helpNode.reset();
    engine::Layer::onExit();
}

mMapBase* mMapHelp::board() const {
    // Null while the driver has no parent or hangs under something other than a board, so callers
    // test the result.
    return dynamic_cast<mMapBase*>(getParent());
}

bool mMapHelp::isHaveHelp(mMapBase* board) {
    return !levelStoryText(board, "help1").empty();
}

bool mMapHelp::isUsable(const HelpScript& script) {
    return !TutorialScript::targetWatchesCell(script.targetKind) || script.hasTargetCell;
}

engine::RefPtr<mMapHelpNode> mMapHelp::makeHelpByStep(int step, mMapBase* board) {
    char key[32];
    std::snprintf(key, sizeof key, "help%d", step);
    const std::string text = levelStoryText(board, key);
    if (text.empty()) return nullptr;
    return makeHelpByString(text, board);
}

engine::RefPtr<mMapHelpNode> mMapHelp::makeHelpByString(const std::string& text, mMapBase* board) {
    return makeHelpByScript(TutorialScript::parse(text), board);
}

engine::RefPtr<mMapHelpNode> mMapHelp::makeHelpByScript(const HelpScript& script, mMapBase* board) {
    auto node = mMapHelpNode::create();
    if (!node) return nullptr;
    // The board must be set first, because the rectangle and finger setters turn cells and panel
    // points into world positions through it. makeIt comes last, since it draws from what the
    // setters stored.
    node->setMap(board);
    node->setDialog(script.text, script.position);
    node->setPointRects(script.mask.panel, script.mask.screen, script.mask.cells);
    node->setTouchRects(script.touch.panel, script.touch.screen, script.touch.cells);
    node->setTarget(script.targetKind, script.targetValue);
    node->setFinger(script.fingerPanel, script.fingerScreen, script.fingerCells);
    node->makeIt();
    return node;
}

bool mMapHelp::nextStep(mMapBase* board) {
    // True here means only that the tutorial still runs: a step is showing, or check has not made
    // the driver ready again.
    if (!isReady || helpNode) return true;
    // Stays false when the steps run out. A further call would then return true at the guard
    // above, so the caller has to act on the first false.
    isReady = false;
    for (;;) {
        // stepIndex starts at 0, so the first text read is help1. If help1 is unusable and help2
        // is good, one call leaves the index at 2.
        ++stepIndex;
        char key[32];
        std::snprintf(key, sizeof key, "help%d", stepIndex);
        const std::string text = levelStoryText(board, key);
        if (text.empty()) return false;
        // A step that could never complete would hold the level for ever: skip it.
        const HelpScript script = TutorialScript::parse(text);
        if (!isUsable(script)) {
            engine::log("help%d: waits for a cell it does not name, skipped", stepIndex);
            continue;
        }
        helpNode = makeHelpByScript(script, board);
        if (!helpNode) return false;
        engine::Node* scene = board ? board->getParent() : nullptr;
        if (!scene) scene = engine::Director::getInstance().getRunningScene();
        if (scene) scene->addChild(helpNode.get(), kStepZ);
        return true;
    }
}

void mMapHelp::check() {
    // Events merely mark a step as done. It is taken down here, outside the step's own handlers.
    if (!helpNode || !helpNode->isDone) return;
    helpNode->removeFromParent();
    helpNode.reset();
    isReady = true;
}

void mMapHelp::finish() {
    // Leaving the parent and clearing the board's pointer may drop the last references, so one is
    // held until the end.
    engine::RefPtr<mMapHelp> keep(this);
    if (helpNode) helpNode->removeFromParent();
    helpNode.reset();
    // The board is found through the parent, so this has to come before removeFromParent. The
    // comparison spares a different driver that the board may hold by now.
    if (mMapBase* b = board(); b && b->help == this) b->help = nullptr;
    unscheduleUpdate();
    removeFromParent();
}

void mMapHelp::update(float) {
    mMapBase* b = board();
    if (!b) return;
    if (b->isWin() || (b->gameUI && b->gameUI->getStepOver())) {
        engine::log("mMapHelp: the level has ended, the tutorial with it");
        finish();
    }
}

void mMapHelp::onDelItem(engine::Vec2 cell) {
    // Recorded even when no step is showing. A step hears just the events of its own time; earlier
    // ones are not replayed to it.
    m_events.push_back({0, cell});
    if (helpNode) helpNode->onDelItem(cell);
}
void mMapHelp::onFreezeItem(engine::Vec2 cell) {
    m_events.push_back({1, cell});
    if (helpNode) helpNode->onFreezeItem(cell);
}
void mMapHelp::onItemAdd(engine::Vec2 cell) {
    m_events.push_back({2, cell});
    if (helpNode) helpNode->onItemAdd(cell);
}
void mMapHelp::onChangeItem(engine::Vec2 cell) {
    m_events.push_back({3, cell});
    if (helpNode) helpNode->onChangeItem(cell);
}
void mMapHelp::onBossHurt() {
    m_events.push_back({4, engine::Vec2()});
    if (helpNode) helpNode->onBossHurt();
}
void mMapHelp::onClickItem() {
    m_events.push_back({5, engine::Vec2()});
    if (helpNode) helpNode->onClickItem();
}
void mMapHelp::onClick() {
    // Unlike the events above, a plain click is not added to the record.
    if (helpNode) helpNode->onClick();
}

bool mMapHelp::onTouchBegan(engine::Touch* touch) {
    engine::log("mMapHelp::onTouchBegan");
    // Between two steps every touch is swallowed.
    if (!helpNode) return true;
    // The touch can set off game code that ends the tutorial and clears helpNode; this reference
    // keeps the step alive until its handler returns.
    engine::RefPtr<mMapHelpNode> step = helpNode;
    return step->mTouchBegan(touch);
}

void mMapHelp::onTouchMoved(engine::Touch* touch) {
    if (engine::RefPtr<mMapHelpNode> step = helpNode) step->mTouchMoved(touch);
}

void mMapHelp::onTouchEnded(engine::Touch* touch) {
    if (engine::RefPtr<mMapHelpNode> step = helpNode) step->mTouchEnded(touch);
}
