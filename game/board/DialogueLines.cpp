/*
 * Turns a level's numbered dialogue texts into lines ready for the box. parseAll fetches the texts
 * in order and gives each to parseLine, which splits it and uses cutUtf8 to bound the joined
 * string; boxPosition works apart from them and can carry the last place forward.
 */
#include "board/DialogueLines.h"

#include "core/mMath.h"
#include "core/mTools.h"
#include "engine/base/Log.h"

namespace DialogueLines {

std::optional<DialogueLine> parseLine(const std::string& line, int step) {
    std::vector<std::string> fields;
    mTools::StringSplit(line, ';', fields);
    if (fields.size() < 4) {
        engine::log("dialog%d: \"%s\" has %zu of 4 fields, skipped", step, line.c_str(),
                    fields.size());
        return std::nullopt;
    }
    DialogueLine out;
    out.step = step;
    out.face = mMath::charToInt(fields[0].c_str());
    out.side = mMath::charToInt(fields[1].c_str());
    out.name = fields[2];
    out.text = fields[3];
    const std::string joined = out.name + ":" + out.text;
    // Only the joined string is cut; name and text stay whole.
    out.joined = cutUtf8(joined, kMaxJoined);
    if (out.joined.size() < joined.size())
        engine::log("dialog%d: text longer than %zu bytes, cut", step, kMaxJoined);
    engine::log("%s", out.joined.c_str());
    return out;
}

std::vector<DialogueLine> parseAll(const std::function<std::string(const std::string&)>& lookup) {
    std::vector<DialogueLine> lines;
    for (int step = 1;; ++step) {
        const std::string text = lookup ? lookup("dialog" + std::to_string(step)) : std::string();
        // With dialog3 empty, dialog4 is not read, while a refused line only leaves its number
        // out.
        if (text.empty()) break;
        if (auto line = parseLine(text, step)) lines.push_back(std::move(*line));
    }
    return lines;
}

engine::Vec2 boxPosition(int side, engine::Vec2 previous, int width, int height) {
    if (side == 1) return {static_cast<float>(width / 2), static_cast<float>(height / 2 + 200)};
    if (side == 2) return {static_cast<float>(width / 2), static_cast<float>(height / 2 - 200)};
    return previous;
}

std::string cutUtf8(const std::string& text, std::size_t maxBytes) {
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t step = static_cast<std::size_t>(mTools::getUtfBytes(text, end));
        // A sequence that would cross the limit is left out whole: at 298 of 299 bytes, a
        // three-byte character stops the cut at 298.
        if (end + step > maxBytes) break;
        end += step;
    }
    return text.substr(0, end);
}

}  // namespace DialogueLines
