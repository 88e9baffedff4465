#pragma once
// Holds the running actions of every target and steps them each frame, in the order they
// were added. Paused targets keep their actions untouched. Adding or removing actions
// (even of the target being stepped) from inside an action is safe.
//
// An action starts (startWithTarget) on its first step, so a node that enters the scene
// after runAction begins from where it stands then. Actions added while the manager is
// stepping wait for the next frame. Removing an action stops it (without touching the
// target) and drops the manager's reference; a finished action is stopped and dropped.
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // `paused` applies when the target has no entry yet or is true; a paused target stays
    // paused. Null arguments and an action that is already running are logged and ignored.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    // Removes the first action of the target with the tag.
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    int getNumberOfRunningActionsInTarget(const Node* target) const;
    int getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

private:
    struct Impl;
    Impl* m_impl;
};

}  // namespace engine
