/*
 * Checks the command line parser and the window fitting helper with tables of cases. The parser
 * returns a result with an ok flag, an error text and the options; good rows compare the options
 * field by field, and bad rows look for the offending argument in the error text. The rows are
 * also the reference for defaults and accepted spellings. The last test covers the helper that
 * shrinks a window size to a given maximum.
 */
#include "engine/platform/ShellOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::parseShellOptions;
using engine::ShellOptions;

// One accepted argument list and the options it must give. Fields a row does not set on the
// command line hold the defaults: 540x960, 0 frames, empty paths.
struct GoodCase {
    std::vector<std::string> args;
    bool headless;
    int frames;
    std::string screenshot;
    int width, height;
    std::string dataDir;
    bool help;
    // Last and defaulted, so that rows without the demo option can leave it out.
    bool demo = false;
};

TEST(ShellOptions, AcceptedArgumentLists) {
    // Two rows below expect a literal 60 frames for a bare headless run, so changing
    // kDefaultHeadlessFrames means changing them too. An explicit frame count wins over that
    // default whichever side of the headless flag it stands on.
    const std::vector<GoodCase> cases = {
        {{}, false, 0, "", 540, 960, "", false},
        // headless without --frames still ends
        {{"--headless"}, true, ShellOptions::kDefaultHeadlessFrames, "", 540, 960, "", false},
        {{"--headless", "--frames", "5"}, true, 5, "", 540, 960, "", false},
        {{"--frames=7", "--headless"}, true, 7, "", 540, 960, "", false},
        {{"--frames", "3"}, false, 3, "", 540, 960, "", false},
        {{"--screenshot", "/tmp/a.png"}, false, 0, "/tmp/a.png", 540, 960, "", false},
        {{"--screenshot=shot.png"}, false, 0, "shot.png", 540, 960, "", false},
        {{"--size", "360x640"}, false, 0, "", 360, 640, "", false},
        {{"--size=1080X1920"}, false, 0, "", 1080, 1920, "", false},
        {{"--data-dir", "/tmp/d"}, false, 0, "", 540, 960, "/tmp/d", false},
        {{"--data-dir=rel/dir"}, false, 0, "", 540, 960, "rel/dir", false},
        {{"--help"}, false, 0, "", 540, 960, "", true},
        {{"--demo", "--headless"}, true, 60, "", 540, 960, "", false, true},
        {{"-h", "--headless"}, true, 60, "", 540, 960, "", true},
        // a value that looks like an option is still the value
        {{"--screenshot", "--frames"}, false, 0, "--frames", 540, 960, "", false},
        // the last of a repeated option wins
        {{"--frames", "2", "--frames", "9"}, false, 9, "", 540, 960, "", false},
        {{"--headless", "--frames", "1", "--screenshot", "o.png", "--size", "64x48", "--data-dir",
          "d"},
         true,
         1,
         "o.png",
         64,
         48,
         "d",
         false},
    };
    for (const auto& c : cases) {
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        // Adds the argument list to any failure message in this pass of the loop.
        SCOPED_TRACE(joined);
        auto r = parseShellOptions(c.args);
        // Ends the test at the first refused list, since its options would mean nothing; the
        // checks after it let the remaining fields and rows run.
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_TRUE(r.error.empty());
        EXPECT_EQ(r.options.headless, c.headless);
        EXPECT_EQ(r.options.frames, c.frames);
        EXPECT_EQ(r.options.screenshot, c.screenshot);
        EXPECT_EQ(r.options.width, c.width);
        EXPECT_EQ(r.options.height, c.height);
        EXPECT_EQ(r.options.dataDir, c.dataDir);
        EXPECT_EQ(r.options.help, c.help);
        EXPECT_EQ(r.options.demo, c.demo);
    }
}

TEST(ShellOptions, RejectedArgumentListsNameTheOption) {
    struct BadCase {
        std::vector<std::string> args;
        std::string mentions;
    };
    // Covers unknown options, stray words, missing or empty values, numbers with trailing text,
    // zero, negative and oversized numbers, and flags given a value they do not take. Even a
    // leading space in a size is refused.
    const std::vector<BadCase> cases = {
        {{"--bogus"}, "--bogus"},
        {{"game.tmx"}, "game.tmx"},
        {{"--frames"}, "--frames"},
        {{"--frames", "0"}, "--frames"},
        {{"--frames", "-3"}, "--frames"},
        {{"--frames", "12abc"}, "--frames"},
        {{"--frames", "99999999999999"}, "--frames"},
        {{"--frames="}, "--frames"},
        {{"--screenshot"}, "--screenshot"},
        {{"--screenshot="}, "--screenshot"},
        {{"--size"}, "--size"},
        {{"--size", "540"}, "--size"},
        {{"--size", "x960"}, "--size"},
        {{"--size", "540x"}, "--size"},
        {{"--size", "0x960"}, "--size"},
        {{"--size", "540x960x2"}, "--size"},
        {{"--size", "99999x960"}, "--size"},
        {{"--size", " 540x960"}, "--size"},
        {{"--data-dir"}, "--data-dir"},
        {{"--headless=yes"}, "--headless"},
        {{"--help=1"}, "--help"},
        {{"--demo=no"}, "--demo"},
    };
    for (const auto& c : cases) {
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        SCOPED_TRACE(joined);
        auto r = parseShellOptions(c.args);
        EXPECT_FALSE(r.ok);
        // The message must name the option or word at fault; its wording is otherwise free.
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
    }
}

TEST(ShellOptions, ArgvSkipsTheProgramName) {
    // The first entry is the program name; were it parsed, it would be refused as a stray word
    // like game.tmx above.
    const char* argv[] = {"pavix", "--headless", "--frames", "2"};
    auto r = parseShellOptions(4, argv);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 2);
}

TEST(ShellOptions, UsageListsEveryOption) {
    std::string usage = engine::shellUsage("pavix");
    for (const char* opt :
         {"--headless", "--frames", "--screenshot", "--size", "--data-dir", "--demo", "--help"})
        EXPECT_NE(usage.find(opt), std::string::npos) << opt;
}

}  // namespace

namespace {

TEST(ShellOptions, FitWindowSizeScalesDownKeepingShape) {
    struct Case {
        int w, h, maxW, maxH, wantW, wantH;
    };
    // The smaller of the two ratios scales both sides. For 540x960 in 1280x720 that is 720 / 960 =
    // 0.75, giving 405x720. For 1080x1920 in 800x1400 the width comes to 787.5 and is expected as
    // 787. For 5000x1 in 100x100 the height would be 0.02 and is raised to 1.
    const Case cases[] = {
        {540, 960, 1920, 1080, 540, 960},  // fits: unchanged
        {540, 960, 1280, 720, 405, 720},   // too tall: height decides
        {1080, 1920, 800, 1400, 787, 1400},
        {1920, 100, 960, 1000, 960, 50},  // too wide: width decides
        {540, 960, 0, 0, 540, 960},       // unknown screen
        {5000, 1, 100, 100, 100, 1},      // never below one pixel
    };
    for (const auto& c : cases) {
        // The function changes its first two arguments in place, so it works on copies and the row
        // stays intact for the messages.
        int w = c.w, h = c.h;
        engine::fitWindowSize(w, h, c.maxW, c.maxH);
        EXPECT_EQ(w, c.wantW) << c.w << "x" << c.h << " in " << c.maxW << "x" << c.maxH;
        EXPECT_EQ(h, c.wantH) << c.w << "x" << c.h << " in " << c.maxW << "x" << c.maxH;
    }
}

}  // namespace
