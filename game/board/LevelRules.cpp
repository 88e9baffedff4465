/*
 * Parses a level's property texts into records and refuses malformed ones with a reason in error.
 * The three property readers share one path: split cuts the text at ';' and the list at ',', and
 * each number goes through readIntField or readFloatField before it is used. Lengths are checked
 * before indexing. Output is reset at the start and counts only when the answer is true.
 */
#include "board/LevelRules.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "core/mMath.h"
#include "core/mTools.h"

namespace {

std::string trimmed(const std::string& text) {
    // b and e close in from both ends; a text of spaces only leaves b == e.
    std::size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    return text.substr(b, e - b);
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> out;
    mTools::StringSplit(text, separator, out);
    return out;
}

// Reads count pairs of ints from a ',' list; false when the list is short or not numeric.
bool readIntPairs(const std::string& list, int count, std::vector<std::pair<int, int>>& out,
                  std::string& error) {
    const std::vector<std::string> fields = split(list, ',');
    // Entries beyond 2 * count are ignored. A count read by readIntField is at most 999999999, so
    // doubling it stays within a 32-bit long.
    if (static_cast<long>(fields.size()) < 2L * count) {
        error = "list has " + std::to_string(fields.size()) + " entries, " +
                std::to_string(2L * count) + " needed";
        return false;
    }
    for (int i = 0; i < count; ++i) {
        int a = 0, b = 0;
        if (!readIntField(fields[2 * i], a) || !readIntField(fields[2 * i + 1], b)) {
            error = "list entry " + std::to_string(2 * i) + " is not a number";
            return false;
        }
        out.emplace_back(a, b);
    }
    return true;
}

}  // namespace

bool readIntField(const std::string& text, int& value) {
    const std::string t = trimmed(text);
    if (t.empty()) return false;
    std::size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
    // At most nine digits besides the sign, leading zeros included, so the value fits a 32-bit
    // int; a lone sign is refused.
    if (i == t.size() || t.size() - i > 9) return false;
    for (; i < t.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(t[i]))) return false;
    value = mMath::charToInt(t.c_str());
    return true;
}

bool readFloatField(const std::string& text, float& value) {
    const std::string t = trimmed(text);
    if (t.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    // strtod must consume the whole text, so "1.5x" fails, and infinity and NaN are refused too. v
    // serves only this check.
    if (end != t.c_str() + t.size() || !std::isfinite(v)) return false;
    value = mMath::charToFloat(t.c_str());
    return true;
}

bool readTargetProperty(const std::string& text, int& moves, std::vector<_SingelTarget>& targets,
                        std::string& error) {
    moves = 0;
    targets.clear();
    // Here moves stays 0 and targets empty; other texts need at least moves and a count.
    if (trimmed(text) == "0") return true;
    const std::vector<std::string> fields = split(text, ';');
    int n = 0;
    if (fields.size() < 2) {
        error = "\"target\" needs moves;n;list";
        return false;
    }
    if (!readIntField(fields[0], moves) || moves < 0) {
        error = "\"target\" moves is not a number of moves";
        return false;
    }
    if (!readIntField(fields[1], n) || n < 0) {
        error = "\"target\" count is not a number of targets";
        return false;
    }
    std::vector<std::pair<int, int>> pairs;
    // With n = 0 the list may be missing. "30;2;1,20,3,15" gives 30 moves and the targets (1,20)
    // and (3,15).
    if (n > 0 && !readIntPairs(fields.size() > 2 ? fields[2] : std::string(), n, pairs, error)) {
        error = "\"target\" " + error;
        return false;
    }
    for (const auto& [id, count] : pairs) {
        // An id must fit the id bits of a cell word, 1 to 1023; a count of 0 passes.
        if (id < 1 || id > static_cast<int>(CELL_ID_MASK) || count < 0) {
            error =
                "\"target\" has a bad target " + std::to_string(id) + "," + std::to_string(count);
            return false;
        }
        targets.push_back({id, count});
    }
    return true;
}

bool readBossProperty(const std::string& text, _BossData& boss, std::string& error) {
    boss = _BossData();
    const std::string t = trimmed(text);
    if (t.empty() || t == "0") return true;
    const std::vector<std::string> fields = split(t, ';');
    int id = 0;
    if (fields.empty() || !readIntField(fields[0], id)) {
        error = "\"bossID\" id is not a number";
        return false;
    }
    // Decided before the other fields are read, so "0;x" passes with the empty record.
    if (id <= 0) return true;
    if (fields.size() < 3 || !readFloatField(fields[1], boss.damageFactor) ||
        !readIntField(fields[2], boss.extra)) {
        // The factor may already be written, so the whole record is reset to leave no half-read
        // boss.
        boss = _BossData();
        error = "\"bossID\" needs id;factor;extra;list";
        return false;
    }
    const std::string list = fields.size() > 3 ? fields[3] : std::string();
    const std::vector<std::string> attacks = split(list, ',');
    if (attacks.size() % 2 != 0) {
        boss = _BossData();
        error = "\"bossID\" attack list is not in pairs";
        return false;
    }
    for (const std::string& a : attacks) {
        int v = 0;
        if (!readIntField(a, v)) {
            boss = _BossData();
            error = "\"bossID\" attack list is not numeric";
            return false;
        }
    }
    // Set last, once the checks have passed, since an id above 0 marks a real boss. The attack
    // list stays text; its numbers were only checked.
    boss.id = id;
    boss.attackList = list;
    return true;
}

bool readItemsProperty(const std::string& text, std::vector<PoolEntry>& pool, std::string& error) {
    pool.clear();
    const std::vector<std::string> fields = split(text, ';');
    int n = 0;
    if (fields.size() < 2) {
        error = "\"items\" needs n;list";
        return false;
    }
    if (!readIntField(fields[0], n) || n < 1) {
        error = "\"items\" count is not a positive number";
        return false;
    }
    const std::vector<std::string> list = split(fields[1], ',');
    if (static_cast<long>(list.size()) < 2L * n) {
        error = "\"items\" list has " + std::to_string(list.size()) + " entries, " +
                std::to_string(2L * n) + " needed";
        return false;
    }
    bool usable = false;
    for (int i = 0; i < n; ++i) {
        PoolEntry e;
        if (!readIntField(list[2 * i], e.id) || !readFloatField(list[2 * i + 1], e.weight) ||
            e.weight < 0) {
            error = "\"items\" entry " + std::to_string(i) + " is not an id and a weight";
            pool.clear();
            return false;
        }
        // Other ids and zero weights may stay in the pool, but alone they are not enough: "1;20,5"
        // is refused, "2;20,5,3,1" passes.
        if (e.id >= 1 && e.id <= 12 && e.weight > 0) usable = true;
        pool.push_back(e);
    }
    if (!usable) {
        error = "\"items\" has no colour or little piece with a weight";
        pool.clear();
        return false;
    }
    return true;
}
