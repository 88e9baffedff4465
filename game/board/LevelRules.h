#pragma once
// The rules a level file carries in the string properties of its "data" object: moves and
// targets ("target"), the boss ("bossID") and the weighted pool of new pieces ("items").
// Each reader answers false with a reason when the text does not follow its grammar, so
// that a broken level is refused instead of read past its lists.
#include <string>
#include <vector>

#include "board/BoardTypes.h"

struct PoolEntry {
    int id = 0;
    float weight = 0;
};

// "0", or moves;n;list with n pairs (piece id, count).
bool readTargetProperty(const std::string& text, int& moves, std::vector<_SingelTarget>& targets,
                        std::string& error);
// "0" or empty: no boss; otherwise id;factor;extra;list with list pairs (piece id, count).
// An id of 0 or below gives the empty record whatever follows.
bool readBossProperty(const std::string& text, _BossData& boss, std::string& error);
// n;list with n pairs (piece id, weight). At least one colour or little piece (1-12) must
// have a weight above 0.
bool readItemsProperty(const std::string& text, std::vector<PoolEntry>& pool, std::string& error);

// Strict number reading: the whole text (spaces round it allowed) must be the number.
bool readIntField(const std::string& text, int& value);
bool readFloatField(const std::string& text, float& value);
