/*
 * Arranges named frames on one sheet, draws the sheet and describes it as a plist. Packing tries
 * several widths, keeps the best and stores a position in each frame. The picture and the plist
 * are both made from those stored positions, so they agree as long as they come from the same
 * PackedSheet.
 */
#include "SheetPacker.h"

#include <algorithm>
#include <sstream>

namespace content {
namespace {

constexpr int kMaxSheetWidth = 4096;

// Shelf packing at a fixed width; returns the height used, or -1 when a frame does not fit.
int shelfPack(std::vector<PackedFrame*>& order, int width, int padding) {
    // Starting at the padding leaves a gap on the left and top; each frame then brings its own gap
    // to the right and below.
    int x = padding, y = padding, shelfHeight = 0;
    for (PackedFrame* f : order) {
        int w = f->image.width + padding;
        int h = f->image.height + padding;
        // Needs padding on both sides: with padding 2, a 60 wide frame just fits a width of 64. It
        // also ensures that a frame moved to a new shelf fits there.
        if (f->image.width + 2 * padding > width) return -1;
        if (x + w > width) {
            x = padding;
            y += shelfHeight;
            shelfHeight = 0;
        }
        f->x = x;
        f->y = y;
        x += w;
        shelfHeight = std::max(shelfHeight, h);
    }
    return y + shelfHeight;
}

}  // namespace

// Sorting the private copy by name first makes the layout independent of the order in which the
// caller lists distinct names.
bool packFrames(std::vector<PackedFrame> frames, int padding, PackedSheet& out) {
    std::sort(frames.begin(), frames.end(),
              [](const PackedFrame& a, const PackedFrame& b) { return a.name < b.name; });
    // These point into frames, so frames must not be sorted or resized from here on.
    std::vector<PackedFrame*> order;
    for (auto& f : frames) order.push_back(&f);
    // Tallest first wastes less height on each shelf; the stable sort keeps equal heights in name
    // order.
    std::stable_sort(order.begin(), order.end(), [](const PackedFrame* a, const PackedFrame* b) {
        return a->image.height > b->image.height;
    });

    // The sheet whose longer side is shortest wins (it stays under texture size limits),
    // then the one of smaller area.
    int bestWidth = -1, bestHeight = 0;
    for (int width = 64; width <= kMaxSheetWidth; width *= 2) {
        int height = shelfPack(order, width, padding);
        if (height < 0) continue;
        int side = std::max(width, height), bestSide = std::max(bestWidth, bestHeight);
        long area = static_cast<long>(width) * height;
        // Two 100 x 100 frames without padding do not fit at 64, need 128 x 200 or 256 x 100, and
        // get the first, as 200 is less than 256.
        if (bestWidth < 0 || side < bestSide ||
            (side == bestSide && area < static_cast<long>(bestWidth) * bestHeight)) {
            bestWidth = width;
            bestHeight = height;
        }
    }
    if (bestWidth < 0) return false;
    // Each trial overwrote the positions, so the winning width has to be packed again.
    shelfPack(order, bestWidth, padding);
    out.width = bestWidth;
    // No frames and no padding would give a height of 0.
    out.height = std::max(bestHeight, 1);
    out.frames = std::move(frames);
    return true;
}

Image renderSheet(const PackedSheet& sheet) {
    Image img(sheet.width, sheet.height);
    for (const auto& f : sheet.frames) blit(f.image, img, f.x, f.y);
    return img;
}

// Frames are stored whole and upright, so the offset is zero and the source size equals the frame
// size.
std::string sheetPlist(const PackedSheet& sheet, const std::string& textureFileName) {
    std::ostringstream s;
    s << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">\n<dict>\n    <key>frames</key>\n    <dict>\n";
    for (const auto& f : sheet.frames) {
        int w = f.image.width, h = f.image.height;
        s << "        <key>" << f.name << "</key>\n        <dict>\n"
          << "            <key>frame</key><string>{{" << f.x << ',' << f.y << "},{" << w << ',' << h
          << "}}</string>\n"
          << "            <key>offset</key><string>{0,0}</string>\n"
          << "            <key>rotated</key><false/>\n"
          << "            <key>sourceColorRect</key><string>{{0,0},{" << w << ',' << h
          << "}}</string>\n"
          << "            <key>sourceSize</key><string>{" << w << ',' << h << "}</string>\n"
          << "        </dict>\n";
    }
    s << "    </dict>\n    <key>metadata</key>\n    <dict>\n"
      << "        <key>format</key><integer>2</integer>\n"
      << "        <key>textureFileName</key><string>" << textureFileName << "</string>\n"
      << "        <key>size</key><string>{" << sheet.width << ',' << sheet.height << "}</string>\n"
      << "    </dict>\n</dict>\n</plist>\n";
    return s.str();
}

}  // namespace content
