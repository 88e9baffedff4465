#pragma once
// The desktop shell's command line. It lives in the engine (not in app/) so that the
// tests, which link the engine and the game but not the shell, can check it.
//
//   pavix [--headless] [--frames N] [--screenshot FILE] [--size WxH] [--data-dir DIR]
//         [--demo] [--help]
//
// Every option also takes its value as --name=value. --headless without --frames runs
// kDefaultHeadlessFrames frames, so a headless run always ends.
#include <string>
#include <vector>

namespace engine {

struct ShellOptions {
    static constexpr int kDefaultWidth = 540;  // the phone's portrait frame, 9:16
    static constexpr int kDefaultHeight = 960;
    static constexpr int kDefaultHeadlessFrames = 60;
    static constexpr int kMaxSide = 16384;

    bool headless = false;
    int frames = 0;          // stop after this many frames; 0 = run until the window closes
    std::string screenshot;  // PNG of the last frame, "" = none
    int width = kDefaultWidth;
    int height = kDefaultHeight;
    std::string dataDir;  // "" = engine::defaultDataDirectory()
    bool demo = false;    // the engine demonstration instead of the game
    bool help = false;
};

struct ShellOptionsResult {
    bool ok = false;
    ShellOptions options;
    std::string error;  // why parsing failed, one line, names the option
};

// Parses the arguments after the program name.
ShellOptionsResult parseShellOptions(const std::vector<std::string>& args);
ShellOptionsResult parseShellOptions(int argc, const char* const* argv);
// The --help text.
std::string shellUsage(const std::string& program);

// A window of width x height scaled down (never up), keeping its shape, to fit inside
// maxWidth x maxHeight; each side at least 1. Unchanged when it fits or the bound is unknown
// (not positive).
void fitWindowSize(int& width, int& height, int maxWidth, int maxHeight);

}  // namespace engine
