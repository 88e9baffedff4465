#pragma once
// Reads the property-list description of a sprite sheet (docs/formats/sprite-sheet.md)
// into plain records; the frame cache turns them into sprite frames.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Types.h"

namespace engine {

struct SpriteSheetFrame {
    std::string name;
    Rect rect;  // pixels in the sheet, origin top-left; the size as shown (unrotated)
    bool rotated = false;
    Vec2 offset;
    Size sourceSize;
};

struct SpriteSheet {
    int format = 2;
    std::string textureFileName;  // as written; "" when the file names none
    Size textureSize;             // (0, 0) when the file gives none
    std::vector<SpriteSheetFrame> frames;
};

// Null (and a log line naming `nameForLog`) when the text is not a usable sheet. Frames
// that are malformed are skipped, each with a log line.
std::optional<SpriteSheet> parseSpriteSheet(std::string_view xml, const std::string& nameForLog);

// "{x,y}" / "{w,h}" / "{{x,y},{w,h}}", spaces allowed; false when malformed.
bool parsePlistPoint(std::string_view text, Vec2& out);
bool parsePlistSize(std::string_view text, Size& out);
bool parsePlistRect(std::string_view text, Rect& out);

}  // namespace engine
