/*
 * Splits a rule text at semicolons into a fixed number of fields, reads the numeric ones, then
 * splits the last field at commas into pairs. Each public reader first resets its output, so a
 * text of "0" for a target or boss rule leaves the defaults. After a failure the output can be
 * partly filled, so callers must go by the returned bool.
 */
#include "levelgen/RuleText.h"

#include "levelgen/NumberText.h"

namespace levelgen {
namespace {

// Appends to out without clearing it, so the caller passes a fresh list. An empty list succeeds
// with no pairs.
bool readIntPairs(const std::string& list, std::vector<std::pair<int, int>>& out,
                  std::string& error) {
    const std::vector<std::string> items = splitAll(list, ',');
    // An even count is what makes items[i + 1] valid in the loop below.
    if (items.size() % 2 != 0) {
        error = "the list \"" + list + "\" is not in pairs";
        return false;
    }
    for (std::size_t i = 0; i < items.size(); i += 2) {
        int a = 0, b = 0;
        if (!readInt(items[i], a) || !readInt(items[i + 1], b)) {
            error = "the list \"" + list + "\" holds something that is not a whole number";
            return false;
        }
        out.push_back({a, b});
    }
    return true;
}

}  // namespace

std::vector<std::string> splitAll(const std::string& text, char separator) {
    std::vector<std::string> out;
    if (text.empty()) return out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        // At the last piece, at is npos and the length is larger than what remains, so substr
        // stops at the end of the text. "5,,7" gives "5", "" and "7", and "5," gives "5" and "".
        out.push_back(text.substr(start, at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return out;
}

bool readTargetRule(const std::string& text, TargetRule& out, std::string& error) {
    out = TargetRule();
    if (text == "0") return true;
    const std::vector<std::string> f = splitAll(text, ';');
    int n = 0;
    // The field count is tested first because the reads after it index f. "12;0;" passes: its
    // three fields are "12", "0" and "", which means 12 moves and no targets.
    if (f.size() != 3 || !readInt(f[0], out.moves) || !readInt(f[1], n) || n < 0) {
        error = "\"" + text + "\" is not \"0\" or moves;n;list";
        return false;
    }
    if (!readIntPairs(f[2], out.targets, error)) return false;
    // The stated count must agree with the pairs found: "20;2;3,10,4,5" gives (3, 10) and (4, 5),
    // while a count of 3 there is refused.
    if (static_cast<int>(out.targets.size()) != n) {
        error = "\"" + text + "\" says " + std::to_string(n) + " targets but lists " +
                std::to_string(out.targets.size());
        return false;
    }
    return true;
}

bool readBossRule(const std::string& text, BossRule& out, std::string& error) {
    out = BossRule();
    if (text == "0") return true;
    const std::vector<std::string> f = splitAll(text, ';');
    if (f.size() != 4 || !readInt(f[0], out.id) || !readFloat(f[1], out.factor) ||
        !readInt(f[2], out.extra)) {
        error = "\"" + text + "\" is not \"0\" or id;factor;extra;list";
        return false;
    }
    // This text carries no pair count, so whatever number of whole pairs is listed is accepted,
    // even none.
    return readIntPairs(f[3], out.attacks, error);
}

bool readPoolRule(const std::string& text, PoolRule& out, std::string& error) {
    out = PoolRule();
    const std::vector<std::string> f = splitAll(text, ';');
    int n = 0;
    if (f.size() != 2 || !readInt(f[0], n) || n < 1) {
        error = "\"" + text + "\" is not n;list";
        return false;
    }
    const std::vector<std::string> items = splitAll(f[1], ',');
    // Each entry takes two numbers, so "2;1,0.5,3,1" needs four items and gives (1, 0.5) and (3,
    // 1).
    if (items.size() != static_cast<std::size_t>(2 * n)) {
        error = "\"" + text + "\" says " + std::to_string(n) + " entries but lists " +
                std::to_string(items.size()) + " numbers";
        return false;
    }
    for (std::size_t i = 0; i < items.size(); i += 2) {
        int id = 0;
        float w = 0;
        if (!readInt(items[i], id) || !readFloat(items[i + 1], w)) {
            error = "\"" + text + "\": entry " + std::to_string(i / 2 + 1) +
                    " is not an id and a weight";
            return false;
        }
        out.entries.push_back({id, w});
    }
    return true;
}

}  // namespace levelgen
