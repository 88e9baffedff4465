// pavix_pack: packs rendered pictures into a sprite sheet (PNG + property list).
//   pavix_pack OUT.plist OUT.png IN.png...
// Each input becomes the frame named after its file name ("heart.png").
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

#include "SheetPacker.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s OUT.plist OUT.png IN.png...\n", argv[0]);
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path plistPath = argv[1];
    const fs::path pngPath = argv[2];
    IMG_Init(IMG_INIT_PNG);

    std::vector<content::PackedFrame> frames;
    // Frames are named by file name alone, so a/heart.png and b/heart.png collide. The set catches
    // this before the sheet holds two frames that cannot be told apart.
    std::set<std::string> names;
    for (int i = 3; i < argc; ++i) {
        content::PackedFrame f;
        f.name = fs::path(argv[i]).filename().string();
        if (!names.insert(f.name).second) {
            std::fprintf(stderr, "%s: frame %s given twice\n", argv[0], f.name.c_str());
            return 1;
        }
        // One unreadable picture ends the run before any output is written.
        if (!content::loadImage(argv[i], f.image)) return 1;
        frames.push_back(std::move(f));
    }
    content::PackedSheet sheet;
    // Keeps 2 transparent pixels of padding around the frames. The list is moved, so frames must
    // not be used after this call.
    if (!content::packFrames(std::move(frames), 2, sheet)) {
        std::fprintf(stderr, "%s: frames do not fit in a sheet\n", argv[0]);
        return 1;
    }
    fs::create_directories(plistPath.parent_path());
    fs::create_directories(pngPath.parent_path());
    // The picture is written before the property list, so a failure here leaves the list as it
    // was.
    if (!content::writePng(content::renderSheet(sheet), pngPath.string())) return 1;
    std::ofstream plist(plistPath, std::ios::binary | std::ios::trunc);
    // Only the file name of the picture goes into the list, without its directory.
    plist << content::sheetPlist(sheet, pngPath.filename().string());
    if (!plist) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], plistPath.c_str());
        return 1;
    }
    IMG_Quit();
    return 0;
}
