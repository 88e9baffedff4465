// The level's story scripts as the board runs them: the texts of the level file, the
// conversation before play and the tutorial's steps during it.
#include <string>

#include "board/LevelStoryText.h"
#include "board/mMapBase.h"
#include "board/mMapDialog.h"
#include "board/mMapHelp.h"
#include "core/mData.h"
#include "core/mSave.h"
#include "engine/base/Log.h"

std::string levelStoryText(mMapBase* board, const std::string& name) {
    if (!board || !board->getTiledMap()) return {};
    const engine::ObjectGroup* group = board->getTiledMap()->getObjectGroup("dataLayer");
    const engine::MapObject* data = group ? group->findObject("data") : nullptr;
    return data ? data->properties.getString(name) : std::string();
}

void mMapBase::tickDialogue() {
    if (!dialog) return;
    engine::RefPtr<mMapDialog> talk = dialog;
    if (talk->ready) {
        talk->ready = false;
        if (!talk->makeDialogByStep(talk->step + 1)) {
            endDialogue();
            return;
        }
        talk->node->setDialog(talk->face, talk->side, talk->text);
        talk->node->makeIt();
    }
    talk->check();
}

void mMapBase::endDialogue() {
    if (!dialog) return;
    engine::RefPtr<mMapDialog> talk = dialog;
    // Remembered with the next flush of the save store; a level left halfway talks again.
    mSave::setIntForKey("USERDATA_StageDialog", level);
    if (talk->node) talk->node->removeFromParent();
    talk->node.reset();
    dialog.reset();
    startTutorial();
}

void mMapBase::startTutorial() {
    if (help || gameType != Game_Type_Story || !mMapHelp::isHaveHelp(this)) return;
    // Level 8 teaches the key: once its key is found, the lesson is not repeated.
    if (level == 8 && mData::isKeyCollected(8)) return;
    engine::log("mMapHelp::isHaveHelp(this)");
    auto driver = mMapHelp::create();
    if (!driver) return;
    addChild(driver.get(), 9999);
    help = driver.get();
}

void mMapBase::nextTutorialStep() {
    if (gameType != Game_Type_Story || !help) return;
    engine::RefPtr<mMapHelp> driver(help);
    if (!driver->nextStep(this)) {
        engine::log("mMapHelp: the tutorial is over");
        driver->finish();
    }
}
