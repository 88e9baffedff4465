#pragma once
// One story level's record in memory. In the save it is the text "%d,%d,%d,%d,%d" of stars,
// key collected (0 or 1), story best, challenge best and challenge boxes.

struct _StageSaveData {
    int star = 0;             // 0 to 3
    int challengeScore = 0;   // best score in the challenge mode
    int storyScore = 0;       // best score in the story mode
    int challengeBoxNum = 0;  // challenge reward boxes already taken, 0 to 3
};
