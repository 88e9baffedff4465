/*
 * Turns the outcome of a level into a one-line result panel and holds the pointer to the opener in
 * use. The default openers build the text and choose the parent, z order and exit; one shared
 * helper creates the panel, starts it and adds it to the scene.
 */
#include "play/EndMenus.h"

#include <string>

#include "engine/base/Log.h"
#include "play/ResultPanel.h"
#include "play/mGameUI.h"

namespace {

EndMenus g_defaultMenus;
EndMenus* g_menus = nullptr;

// The level scene's layer when the display stands in one, else the display itself.
engine::Node* sceneLayerOf(mGameUI& hud) {
    return hud.getParent() ? hud.getParent() : &hud;
}

// The default arguments suit a level that was not won: back to the map, with no next level
// offered.
void show(engine::Node* parent, int z, const std::string& text,
          LevelExit::To to = LevelExit::To::Map, bool won = false) {
    engine::log("level end: %s", text.c_str());
    if (auto panel = ResultPanel::create(text, to, won)) {
        panel->in();
        parent->addChild(panel.get(), z);
    }
}

}  // namespace

void EndMenus::openStoryWin(mGameUI& hud, int score, unsigned star, const std::vector<int>&) {
    show(sceneLayerOf(hud), 999,
         "Level won: " + std::to_string(score) + ", stars " + std::to_string(star),
         LevelExit::To::Map, true);
}

void EndMenus::openStepOver(mGameUI& hud) {
    show(&hud, 99, "Out of moves");
}

void EndMenus::openStoryLose(mGameUI& hud) {
    show(&hud, 99, "Level lost");
}

void EndMenus::openChallengeWin(mGameUI& hud, int score, unsigned star, const std::vector<int>&) {
    show(&hud, 99, "Challenge over: " + std::to_string(score) + ", boxes " + std::to_string(star));
}

void EndMenus::openNoBrainOver(mGameUI& hud, int score) {
    show(sceneLayerOf(hud), 999, "Time up: " + std::to_string(score), LevelExit::To::Cover);
}

EndMenus& endMenus() {
    // The pointer is read on each call, so a newly installed opener takes effect at once and must
    // outlive its use here.
    return g_menus ? *g_menus : g_defaultMenus;
}

void setEndMenus(EndMenus* menus) {
    g_menus = menus;
}
