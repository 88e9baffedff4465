#include "board/TutorialScript.h"

#include "core/mMath.h"
#include "core/mTools.h"
#include "engine/base/Log.h"

namespace {

// Index of the first byte at or after `from` that is `stop` standing as a whole one-byte
// sequence, or text.size(). Walking by whole UTF-8 sequences keeps multi-byte characters of a
// text in one piece.
std::size_t findSeparator(const std::string& text, std::size_t from, char stop) {
    std::size_t i = from;
    while (i < text.size()) {
        const std::size_t step = static_cast<std::size_t>(mTools::getUtfBytes(text, i));
        if (step == 1 && text[i] == stop) return i;
        i += step;
    }
    return text.size();
}

// One "label:value" item starting at pos: a label of one or more characters other than ':',
// then the value up to `end` (or the text's end). False when the item does not match or the
// value is empty or longer than maxValue; pos then moves past the item and its separator.
bool readLabelled(const std::string& text, std::size_t& pos, char end, std::size_t maxValue,
                  const char* what, std::string& value) {
    const std::size_t colon = findSeparator(text, pos, ':');
    if (colon == text.size() || colon == pos) return false;
    const std::size_t stop = findSeparator(text, colon + 1, end);
    if (stop == colon + 1) return false;
    if (stop - colon - 1 > maxValue) {
        engine::log("help script: %s longer than %zu bytes, dropped", what, maxValue);
        return false;
    }
    value = text.substr(colon + 1, stop - colon - 1);
    pos = stop < text.size() ? stop + 1 : stop;
    return true;
}

// The numbers of one entry ("3,4"), read as atoi does.
std::vector<int> readNumbers(const std::string& entry) {
    std::vector<std::string> pieces;
    mTools::StringSplit(entry, ',', pieces);
    std::vector<int> numbers;
    numbers.reserve(pieces.size());
    for (const std::string& piece : pieces) numbers.push_back(mMath::charToInt(piece.c_str()));
    return numbers;
}

// A list of entries joined by '+'; "n..." is empty. Entries with fewer than `need` numbers
// are skipped. `full` gives two points per entry, (x, y) and (w, h); otherwise one, (x, y).
std::vector<engine::Vec2> readList(const std::string& list, std::size_t need, bool full) {
    std::vector<engine::Vec2> points;
    if (list.empty() || list[0] == 'n') return points;
    std::vector<std::string> entries;
    mTools::StringSplit(list, '+', entries);
    for (const std::string& entry : entries) {
        const std::vector<int> n = readNumbers(entry);
        if (n.size() < need) {
            engine::log("help script: entry \"%s\" needs %zu numbers, skipped", entry.c_str(),
                        need);
            continue;
        }
        points.emplace_back(static_cast<float>(n[0]), static_cast<float>(n[1]));
        if (full) points.emplace_back(static_cast<float>(n[2]), static_cast<float>(n[3]));
    }
    return points;
}

// The three labelled list texts of a mask or touch group; a missing or empty one ends it.
void readListTexts(const std::string& group, std::string out[3]) {
    std::size_t pos = 0;
    for (int i = 0; i < 3; ++i) {
        if (!readLabelled(group, pos, ';', TutorialScript::kMaxList, "list", out[i])) return;
    }
}

HelpScriptLists readLists(const std::string& group) {
    HelpScriptLists lists;
    std::string texts[3];
    readListTexts(group, texts);
    lists.panelText = texts[0];
    lists.screenText = texts[1];
    lists.cellText = texts[2];
    lists.panel = readList(lists.panelText, 4, true);
    lists.screen = readList(lists.screenText, 4, true);
    lists.cells = readList(lists.cellText, 2, false);
    return lists;
}

void readDialog(const std::string& group, HelpScript& out) {
    std::size_t pos = 0;
    if (!readLabelled(group, pos, ';', TutorialScript::kMaxText, "text", out.text)) return;
    readLabelled(group, pos, ';', TutorialScript::kMaxWord, "position word", out.position);
}

void readTarget(const std::string& group, HelpScript& out) {
    const std::size_t colon = findSeparator(group, 0, ':');
    if (colon > TutorialScript::kMaxWord) {
        engine::log("help script: target word longer than %zu bytes, dropped",
                    TutorialScript::kMaxWord);
    } else {
        out.targetWord = group.substr(0, colon);
        if (colon < group.size()) {
            const std::size_t stop = findSeparator(group, colon + 1, ';');
            if (stop - colon - 1 > TutorialScript::kMaxWord)
                engine::log("help script: target value longer than %zu bytes, dropped",
                            TutorialScript::kMaxWord);
            else
                out.targetValue = group.substr(colon + 1, stop - colon - 1);
        }
    }
    engine::log("%s %s", out.targetWord.c_str(), out.targetValue.c_str());
    out.targetKind = TutorialScript::targetKindOf(out.targetWord);
    if (!TutorialScript::targetWatchesCell(out.targetKind)) return;
    const std::vector<int> n = readNumbers(out.targetValue);
    if (n.size() < 2) {
        engine::log("help script: target \"%s\" has no cell, step watches nothing",
                    out.targetValue.c_str());
        return;
    }
    out.hasTargetCell = true;
    out.targetCell = engine::Vec2(static_cast<float>(n[0]), static_cast<float>(n[1]));
}

// One point per entry: the first two numbers, for the finger.
std::vector<engine::Vec2> firstPoints(const std::string& list, std::size_t need) {
    std::vector<engine::Vec2> corners = readList(list, need, need > 2);
    std::vector<engine::Vec2> points;
    for (std::size_t i = 0; i<corners.size(); i += need> 2 ? 2 : 1) points.push_back(corners[i]);
    return points;
}

}  // namespace

namespace TutorialScript {

int splitGroups(const std::string& script, HelpScriptGroups& out) {
    std::string* groups[5] = {&out.dialog, &out.mask, &out.touch, &out.target, &out.spare};
    for (std::string* group : groups) group->clear();
    std::size_t pos = 0;
    for (int i = 0; i < 5; ++i) {
        const std::size_t open = findSeparator(script, pos, '{');
        // The first group needs a label; the later ones may go without.
        if (open == script.size() || (i == 0 && open == pos)) return i;
        const std::size_t close = findSeparator(script, open + 1, '}');
        if (close == script.size() || close == open + 1) return i;
        if (close - open - 1 > kMaxGroup) {
            engine::log("help script: group %d longer than %zu bytes, dropped", i + 1, kMaxGroup);
            return i;
        }
        *groups[i] = script.substr(open + 1, close - open - 1);
        pos = close + 1;
    }
    return 5;
}

HelpScript parse(const std::string& script) {
    HelpScript out;
    splitGroups(script, out.groups);
    const HelpScriptGroups& g = out.groups;
    for (const std::string* group : {&g.dialog, &g.mask, &g.touch, &g.target, &g.spare})
        engine::log("%s", group->c_str());
    readDialog(g.dialog, out);
    out.mask = readLists(g.mask);
    out.touch = readLists(g.touch);
    engine::log("%s", out.touch.panelText.c_str());
    engine::log("%s", out.touch.screenText.c_str());
    engine::log("%s", out.touch.cellText.c_str());
    readTarget(g.target, out);
    // The finger reads the touch lists a second time, and says so in the log.
    engine::log("%s", out.touch.panelText.c_str());
    engine::log("%s", out.touch.screenText.c_str());
    engine::log("%s", out.touch.cellText.c_str());
    out.fingerPanel = firstPoints(out.touch.panelText, 4);
    out.fingerScreen = firstPoints(out.touch.screenText, 4);
    out.fingerCells = firstPoints(out.touch.cellText, 2);
    return out;
}

int targetKindOf(const std::string& word) {
    static const char* const kWords[] = {"del",    "freeze",    "hurt", "click",
                                         "change", "clickitem", "add"};
    for (int i = 0; i < 7; ++i)
        if (word == kWords[i]) return i + 1;
    return HELP_TARGET_DEL;
}

bool targetWatchesCell(int kind) {
    return kind == HELP_TARGET_DEL || kind == HELP_TARGET_FREEZE || kind == HELP_TARGET_CHANGE ||
           kind == HELP_TARGET_ADD;
}

std::vector<engine::Vec2> fingerCorners(const HelpScript& script) {
    std::vector<engine::Vec2> points;
    for (const auto* list : {&script.fingerPanel, &script.fingerScreen})
        points.insert(points.end(), list->begin(),
                      list->begin() + static_cast<std::ptrdiff_t>(list->size() / 2));
    return points;
}

}  // namespace TutorialScript
