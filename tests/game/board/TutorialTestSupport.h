#pragma once
// Story-script tests play the fixture levels 950 and 951 (a 5 by 5 board of fixed pieces
// where swapping (3,2) with (3,3) makes a row of three) in the running scene, with touches
// sent through the engine's dispatcher as the player's finger would.
#include <string>

#include "BoardTestSupport.h"
#include "board/mMapDialog.h"
#include "board/mMapHelp.h"
#include "core/mSave.h"
#include "engine/scene/Director.h"

class StoryScriptTest : public BoardTest {
protected:
    void TearDown() override {
        if (board) board->removeFromParent();
        board.reset();
        BoardTest::TearDown();
    }
    // The board of a fixture level in the story mode, standing in the scene.
    mMapBase* play(int level, bool dialogueSeen) {
        if (dialogueSeen) mSave::setIntForKey("USERDATA_StageDialog", level);
        board = load(level);
        if (!board) return nullptr;
        scene->addChild(board.get(), 1);
        return board.get();
    }
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) engine::Director::getInstance().step(1.0f / 60);
    }
    // Steps until the board stands and the tutorial shows a step (or gives up).
    bool untilStep() {
        for (int i = 0; i < 600; ++i) {
            if (board->isStable && board->help && board->help->helpNode) return true;
            frames();
        }
        return false;
    }
    engine::Vec2 cellOnScreen(int x, int y) const { return onScreen(*board, x, y); }
    void tapCell(int x, int y) { tapAt(cellOnScreen(x, y)); }

    engine::RefPtr<mMapBase> board;
};
