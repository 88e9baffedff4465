#include "LevelTables.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <vector>

namespace tables {

namespace {

// One mask per page of twelve levels, bit i = point i of the page is a boss level. The same
// masks mark the boss points on the world map.
constexpr std::array<unsigned, 16> kBossMask = {0x810, 0x820, 0x910, 0x844, 0x888, 0x888,
                                                0x880, 0x808, 0x908, 0x810, 0x880, 0x880,
                                                0x810, 0x820, 0x902, 0x910};

constexpr int kRocket = 9;
constexpr int kAddMoves = 10;
constexpr int kGeneralSlots = 5;  // columns 0-4; column 5 holds the add-moves booster

// The boosters a story level can offer, in the order they open, with the first level that
// offers each. The rocket only shows on boss levels.
struct Opening {
    int booster;
    int level;
};
constexpr std::array<Opening, 8> kOpenings = {{
    {1, 5},   // one hit on a picked piece
    {3, 8},   // shuffle
    {4, 15},  // 3 x 3 block
    {2, 19},  // power-up on a picked piece
    {6, 19},  // colour bomb
    {5, 21},  // row and column
    {7, 27},  // little pieces grow
    {8, 40},  // ghosts vanish
}};

// The boosters a level gives for free (the player data's level gifts): the level's row
// must show them, and in the first four columns, which the level panels show.
std::vector<int> giftsOf(int level) {
    switch (level) {
        case 5:
            return {1, kRocket};
        case 15:
            return {4};
        case 19:
            return {2, 6};
        case 21:
            return {5};
        default:
            return {};
    }
}

int roundTo(double value, int step) {
    return static_cast<int>(std::lround(value / step)) * step;
}

// A window of `count` boosters of the list, starting at `start` and wrapping, kept in the
// list's own order so that a booster keeps its place from one level to the next.
std::vector<int> window(const std::vector<int>& list, int start, int count) {
    if (static_cast<int>(list.size()) <= count) return list;
    std::vector<bool> take(list.size(), false);
    for (int i = 0; i < count; ++i)
        take[static_cast<std::size_t>((start + i) % static_cast<int>(list.size()))] = true;
    std::vector<int> out;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (take[i]) out.push_back(list[i]);
    return out;
}

std::string rowsText(int last, const std::function<std::string(int)>& row) {
    std::ostringstream out;
    for (int level = 0; level <= last; ++level) out << row(level) << '\n';
    return out.str();
}

template <std::size_t N>
std::string join(const std::array<int, N>& cells) {
    std::string s;
    for (std::size_t i = 0; i < N; ++i) {
        if (i) s += ',';
        s += std::to_string(cells[i]);
    }
    return s;
}

}  // namespace

bool isStoryLevel(int level) {
    return level >= 0 && level <= kLastStoryLevel;
}

bool isTimedBoard(int level) {
    return level >= kFirstTimedBoard && level <= kLastTimedBoard;
}

bool isBossLevel(int level) {
    if (level < 1 || level > kLastStoryLevel) return false;
    const int page = (level - 1) / 12;
    const int point = (level - 1) % 12;
    return (kBossMask[static_cast<std::size_t>(page)] >> point) & 1u;
}

std::array<int, 6> boosterSet(int level) {
    std::array<int, 6> set{};
    std::vector<int> picks;
    auto add = [&picks](int id) {
        if (std::find(picks.begin(), picks.end(), id) == picks.end()) picks.push_back(id);
    };
    if (isTimedBoard(level)) {
        // Against the clock: the boosters that act on the board, no rocket, no extra moves.
        const std::vector<int> board = {1, 3, 4, 2, 6, 5};
        for (int id : window(board, level - kFirstTimedBoard, kGeneralSlots)) add(id);
    } else if (isStoryLevel(level) && level >= 1) {
        for (int id : giftsOf(level)) add(id);
        if (isBossLevel(level)) add(kRocket);
        std::vector<int> open;
        for (const Opening& o : kOpenings)
            if (level >= o.level && std::find(picks.begin(), picks.end(), o.booster) == picks.end())
                open.push_back(o.booster);
        const int room = kGeneralSlots - static_cast<int>(picks.size());
        if (room > 0 && !open.empty())
            for (int id : window(open, level % static_cast<int>(open.size()), room)) add(id);
        set[5] = kAddMoves;
    }
    for (std::size_t i = 0; i < picks.size() && i < kGeneralSlots; ++i) set[i] = picks[i];
    return set;
}

std::array<int, 3> starThresholds(int level) {
    if (level <= 0) return {300, 600, 1000};  // the tutorial is short
    const double one = 1200 + 40.0 * level;
    return {roundTo(one, 100), roundTo(one * 1.7, 100), roundTo(one * 2.5, 100)};
}

std::array<int, 3> challengeThresholds(int level) {
    if (isTimedBoard(level)) {
        const double one = 6000 + 1000.0 * (level - kFirstTimedBoard);
        return {roundTo(one, 500), roundTo(one * 2, 500), roundTo(one * 3, 500)};
    }
    const double one = 4000 + 100.0 * std::max(level, 0);
    return {roundTo(one, 500), roundTo(one * 2, 500), roundTo(one * 3, 500)};
}

std::string itemListText() {
    return rowsText(kLastTimedBoard, [](int level) { return join(boosterSet(level)); });
}

std::string starDesignText() {
    return rowsText(kLastStoryLevel, [](int level) {
        return std::to_string(level) + ',' + join(starThresholds(level));
    });
}

std::string challengeRewordScoreText() {
    return rowsText(kLastTimedBoard, [](int level) {
        if (!isStoryLevel(level) && !isTimedBoard(level)) return std::to_string(level) + ",0,0,0";
        return std::to_string(level) + ',' + join(challengeThresholds(level));
    });
}

}  // namespace tables
