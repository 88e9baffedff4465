#pragma once
// One tutorial step as written in the level file ("help1", "help2", ...), taken apart into
// plain data: the five brace groups, the dialog text and box word, the mask and touch lists,
// the target and the finger lists. The step overlay is built from this; the parse itself
// needs no board, so a broken script is simply data with empty parts and a log line.
#include <string>
#include <vector>

#include "engine/base/Types.h"

// What a tutorial step waits for.
enum HELP_TARGET {
    HELP_TARGET_DEL = 1,
    HELP_TARGET_FREEZE = 2,
    HELP_TARGET_HURT = 3,
    HELP_TARGET_CLICK = 4,
    HELP_TARGET_CHANGE = 5,
    HELP_TARGET_CLICKITEM = 6,
    HELP_TARGET_ADD = 7,
};

struct HelpScriptGroups {
    std::string dialog, mask, touch, target, spare;
};

// The three labelled lists of the mask or the touch group. Panel and screen entries give two
// points each, (x, y) then (w, h); a cell entry gives one point (x, y).
struct HelpScriptLists {
    std::string panelText, screenText, cellText;
    std::vector<engine::Vec2> panel, screen, cells;
};

struct HelpScript {
    HelpScriptGroups groups;
    std::string text;      // the step's text; empty when the dialog group does not match
    std::string position;  // "up", "down", "mid" or whatever was written
    HelpScriptLists mask;
    HelpScriptLists touch;
    std::string targetWord;
    std::string targetValue;
    int targetKind = HELP_TARGET_DEL;
    bool hasTargetCell = false;  // the kinds that watch a cell got two numbers
    engine::Vec2 targetCell;
    // From the touch group again: one point per entry, its first two numbers.
    std::vector<engine::Vec2> fingerPanel, fingerScreen, fingerCells;
};

namespace TutorialScript {

// Byte limits of the script's parts; longer parts are refused with a log line.
constexpr std::size_t kMaxGroup = 299;
constexpr std::size_t kMaxText = 299;
constexpr std::size_t kMaxWord = 19;
constexpr std::size_t kMaxList = 99;

// Cuts the five groups; from the first group that does not match on, groups are empty.
// Answers how many groups matched (0-5).
int splitGroups(const std::string& script, HelpScriptGroups& out);
// The whole step; every group is logged with "%s".
HelpScript parse(const std::string& script);
// The HELP_TARGET of a target word; a word that is none of the seven counts as "del".
int targetKindOf(const std::string& word);
// Whether the kind watches a cell (del, freeze, change, add).
bool targetWatchesCell(int kind);
// The finger's corner points: (x, y) of the first n/2 entries of the touch panel list, then
// of the touch screen list. The cell points (fingerCells) follow them; their centres need
// the board.
std::vector<engine::Vec2> fingerCorners(const HelpScript& script);

}  // namespace TutorialScript
