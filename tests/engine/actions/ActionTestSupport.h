#pragma once
// A fresh director per test and a node to run actions on, stepped at 60 frames a second.
#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

namespace engine::test {

inline constexpr float kFrame = 1.0f / 60;

class ActionTest : public ::testing::Test {
public:
    static ActionManager& actions() { return Director::getInstance().getActionManager(); }

protected:
    void SetUp() override {
        Director::reset();
        node = Node::create();
    }
    void TearDown() override {
        node.reset();
        Director::reset();
    }

    // Runs the action on `target` (the node by default) and steps the manager until the
    // target has no action left; returns the number of frames, or -1 past maxFrames.
    int runToEnd(Action* action, float dt = kFrame, Node* target = nullptr,
                 int maxFrames = 100000) {
        if (!target) target = node.get();
        actions().addAction(action, target, false);
        return stepUntilIdle(target, dt, maxFrames);
    }

    int stepUntilIdle(Node* target, float dt = kFrame, int maxFrames = 100000) {
        int frames = 0;
        while (actions().getNumberOfRunningActionsInTarget(target) > 0) {
            if (frames == maxFrames) return -1;
            actions().update(dt);
            ++frames;
        }
        return frames;
    }

    static void steps(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) actions().update(dt);
    }

    RefPtr<Node> node;
};

}  // namespace engine::test
