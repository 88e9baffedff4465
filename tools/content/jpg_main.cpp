// pavix_jpg: converts a rendered PNG into a baseline JPEG (backgrounds are photos-like and
// have no alpha). Same pixels, same bytes: the JPEG writer stamps no time.
//   pavix_jpg IN.png OUT.jpg [QUALITY]
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s IN.png OUT.jpg [QUALITY]\n", argv[0]);
        return 2;
    }
    const int quality = argc > 3 ? std::atoi(argv[3]) : 88;
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    SDL_Surface* img = IMG_Load(argv[1]);
    if (!img) {
        std::fprintf(stderr, "%s: cannot load %s: %s\n", argv[0], argv[1], IMG_GetError());
        return 1;
    }
    // Flatten onto black so transparent corners do not turn into noise.
    SDL_Surface* flat =
        SDL_CreateRGBSurfaceWithFormat(0, img->w, img->h, 24, SDL_PIXELFORMAT_RGB24);
    SDL_FillRect(flat, nullptr, SDL_MapRGB(flat->format, 0, 0, 0));
    SDL_BlitSurface(img, nullptr, flat, nullptr);
    std::filesystem::create_directories(std::filesystem::path(argv[2]).parent_path());
    int rc = IMG_SaveJPG(flat, argv[2], quality);
    if (rc != 0)
        std::fprintf(stderr, "%s: cannot write %s: %s\n", argv[0], argv[2], IMG_GetError());
    SDL_FreeSurface(flat);
    SDL_FreeSurface(img);
    IMG_Quit();
    return rc == 0 ? 0 : 1;
}
