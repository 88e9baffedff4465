#pragma once
// The rules behind three level tables, each row indexed by level number: the story levels
// 0-192 (0 is the tutorial) and the timed boards 400-404.
//   ItemList              six booster ids per level (0 = empty slot); column 5 is the
//                         add-moves booster on story levels
//   StarDesign            level, scores for one, two and three stars (story)
//   ChallengeRewordScore  level, the three reward thresholds (challenge and timed)
#include <array>
#include <string>

namespace tables {

inline constexpr int kLastStoryLevel = 192;
inline constexpr int kFirstTimedBoard = 400;
inline constexpr int kLastTimedBoard = 404;

bool isStoryLevel(int level);  // 0 to 192
bool isTimedBoard(int level);  // 400 to 404
// The world map's boss levels (the last of every page of twelve, and a few more).
bool isBossLevel(int level);

std::array<int, 6> boosterSet(int level);
std::array<int, 3> starThresholds(int level);
std::array<int, 3> challengeThresholds(int level);

// The whole table as text, one CRLF-free line per row from row 0 to the last level.
std::string itemListText();
std::string starDesignText();
std::string challengeRewordScoreText();

}  // namespace tables
