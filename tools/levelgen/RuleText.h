#pragma once
// Strict readers of the "data" object's rule texts, as our level files write them
// (docs/formats/level-file.md): exactly the fields and pairs the count says, plain
// decimals, nothing left over. Each answers false with a reason.
#include <string>
#include <utility>
#include <vector>

namespace levelgen {

struct TargetRule {
    int moves = 0;
    std::vector<std::pair<int, int>> targets;  // (piece id, count), in shown order
};

struct BossRule {
    int id = 0;  // 0: no boss
    float factor = 0;
    int extra = 0;
    std::vector<std::pair<int, int>> attacks;  // (piece id, projectiles)
};

struct PoolRule {
    std::vector<std::pair<int, float>> entries;  // (piece id, weight), in file order
};

bool readTargetRule(const std::string& text, TargetRule& out, std::string& error);
bool readBossRule(const std::string& text, BossRule& out, std::string& error);
bool readPoolRule(const std::string& text, PoolRule& out, std::string& error);

// "a,b,c" split at every separator (empty pieces kept); "" gives no pieces.
std::vector<std::string> splitAll(const std::string& text, char separator);

}  // namespace levelgen
