#pragma once
// The story conversation of a level, read from its "dialog1", "dialog2", ... texts. Each
// line is "face;side;name;text"; the box shows name and text joined as "name:text".
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Types.h"

struct DialogueLine {
    int step = 0;  // the number N of the "dialogN" text
    int face = 0;  // "image/face/face_%d.png"
    int side = 0;  // 1 upper box, anything else the lower box
    std::string name;
    std::string text;
    std::string joined;  // "%s:%s" of name and text, at most kMaxJoined bytes
};

namespace DialogueLines {

constexpr std::size_t kMaxJoined = 299;

// One line; a line with fewer than four fields is refused with a log line.
std::optional<DialogueLine> parseLine(const std::string& line, int step = 0);
// Reads "dialog1", "dialog2", ... through the lookup until the first empty text; broken
// lines are skipped with a log line, the others kept in order.
std::vector<DialogueLine> parseAll(const std::function<std::string(const std::string&)>& lookup);
// Where the box of a line stands: side 1 (W/2, H/2 + 200), side 2 (W/2, H/2 - 200), any
// other side the previous line's position. Halves are integer divisions.
engine::Vec2 boxPosition(int side, engine::Vec2 previous, int width, int height);
// The longest prefix of at most maxBytes bytes that ends on a whole UTF-8 sequence.
std::string cutUtf8(const std::string& text, std::size_t maxBytes);

}  // namespace DialogueLines
