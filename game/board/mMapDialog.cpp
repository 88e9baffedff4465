/*
 * Walks a level's conversation line by line. makeDialogByStep loads a line, has it parsed into
 * face, side and text, and puts up the overlay with the first usable one. A tap there raises
 * nextRequested, which check lowers again as it sets ready for the caller.
 */
#include "board/mMapDialog.h"

#include <cstdio>

#include "board/DialogueLines.h"
#include "board/LevelStoryText.h"
#include "board/mMapBase.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

engine::RefPtr<mMapDialog> mMapDialog::create() {
    return engine::makeRef<mMapDialog>();
}

bool mMapDialog::init() {
    if (!engine::Node::init()) return false;
    node.reset();
    step = 0;
    ready = true;
    return true;
}

bool mMapDialog::isHaveDialog(mMapBase* board) {
    const std::string line = levelStoryText(board, "dialog1");
    engine::log("%s", line.c_str());
    return !line.empty();
}

bool mMapDialog::makeDialogByStep(int number) {
    // The loop runs on the member, so step ends on the line in use. Asked for 2 with a broken
    // dialog2 and a good dialog3, it stops at 3, and the caller must count on from there.
    for (step = number;; ++step) {
        char key[32];
        std::snprintf(key, sizeof key, "dialog%d", step);
        const std::string line = levelStoryText(map, key);
        if (line.empty()) return false;
        if (makeDialogByString(line)) break;
    }
    if (!node) {
        node = mMapDialogNode::create();
        if (!node) return false;
        node->setMap(map);
        engine::Node* scene = map ? map->getParent() : nullptr;
        if (!scene) scene = engine::Director::getInstance().getRunningScene();
        if (scene) scene->addChild(node.get(), kOverlayZ);
    }
    return true;
}

bool mMapDialog::makeDialogByString(const std::string& line) {
    const std::optional<DialogueLine> parsed = DialogueLines::parseLine(line, step);
    if (!parsed) return false;
    face = parsed->face;
    side = parsed->side;
    text = parsed->joined;
    return true;
}

void mMapDialog::check() {
    if (node && node->nextRequested) {
        node->nextRequested = false;
        ready = true;
    }
}

void mMapDialog::finish() {
    // Keeps this object alive until the method returns, even if endDialogue drops the board's
    // reference.
    engine::RefPtr<mMapDialog> keep(this);
    if (map && map->dialog == this) {
        map->endDialogue();
        return;
    }
    if (node) node->removeFromParent();
    node.reset();
}
