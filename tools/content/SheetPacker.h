#pragma once
// Packs named pictures into one sheet: deterministic shelf packing (tallest first, ties by
// name) into the narrowest power-of-two width that keeps the sheet small.
#include <string>
#include <vector>

#include "PngWriter.h"

namespace content {

struct PackedFrame {
    std::string name;  // frame name, e.g. "heart.png"
    Image image;
    int x = 0;
    int y = 0;
};

struct PackedSheet {
    int width = 0;
    int height = 0;
    std::vector<PackedFrame> frames;  // sorted by name
};

// Places every frame with `padding` transparent pixels around it. Fails (false) when a
// frame is wider than the largest sheet allowed.
bool packFrames(std::vector<PackedFrame> frames, int padding, PackedSheet& out);
// Draws the packed frames into one image.
Image renderSheet(const PackedSheet& sheet);
// The property list that describes the sheet (format 2, untrimmed frames).
std::string sheetPlist(const PackedSheet& sheet, const std::string& textureFileName);

}  // namespace content
