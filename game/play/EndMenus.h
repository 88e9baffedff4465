#pragma once
// The one seam through which the display opens the end menus of a level. Each function
// builds, fills and shows its menu and adds it where that menu belongs. Until the real end
// screens exist, the default opener shows a plain result panel with the outcome; tests
// install their own opener to see which menu opens.
#include <vector>

class mGameUI;

class EndMenus {
public:
    virtual ~EndMenus() = default;
    // Story win: the level scene's layer, z 999.
    virtual void openStoryWin(mGameUI& hud, int score, unsigned star,
                              const std::vector<int>& split);
    // Story out of moves with the extra-moves booster on offer: the display, z 99.
    virtual void openStepOver(mGameUI& hud);
    // Story lose: the display, z 99.
    virtual void openStoryLose(mGameUI& hud);
    // Challenge result: the display, z 99.
    virtual void openChallengeWin(mGameUI& hud, int score, unsigned star,
                                  const std::vector<int>& split);
    // Timed result: the level scene's layer, z 999.
    virtual void openNoBrainOver(mGameUI& hud, int score);
};

// The current opener; the default one when none is installed.
EndMenus& endMenus();
// Installs an opener (not owned); null puts the default back.
void setEndMenus(EndMenus* menus);
