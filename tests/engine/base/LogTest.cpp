/*
 * Checks that log lines are formatted printf-style and reach the receivers that are switched on: a
 * capture string, a file and stderr. These settings are process-wide, so each test detaches its
 * string and turns stderr back on before it ends.
 */
#include "engine/base/Log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

TEST(Log, FormatsToCaptureAndFileOneLineEach) {
    fs::path file = fs::temp_directory_path() / ("pavix-log-" + std::to_string(::getpid()));
    fs::remove(file);
    std::string captured;
    engine::setLogCapture(&captured);
    engine::setLogToStderr(false);
    engine::setLogFile(file.string());

    engine::log("level %d of %s", 12, "map");
    engine::log("trailing newline is not doubled\n");
    // Long enough to show that a line is not cut to a small fixed buffer.
    std::string longText(5000, 'x');
    engine::log("%s", longText.c_str());

    // Detached before the file is read, so the line logged afterwards must be missing from both
    // the string and the file.
    engine::setLogFile("");
    engine::setLogCapture(nullptr);
    engine::setLogToStderr(true);
    engine::log("not captured");

    std::string expected = "level 12 of map\ntrailing newline is not doubled\n" + longText + "\n";
    EXPECT_EQ(captured, expected);
    std::ifstream in(file);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), expected);
    fs::remove(file);
}

// With every receiver off a line goes nowhere; the first receiver back gets the next line.
// logListening tells the same, for callers that skip gathering a line's arguments.
TEST(Log, SilencedLogResumesWhenAReceiverReturns) {
    engine::setLogToStderr(false);
    EXPECT_FALSE(engine::logListening());
    // Must not be kept for later: the capture attached next ends up with "kept 2" alone.
    engine::log("dropped %d", 1);
    std::string captured;
    engine::setLogCapture(&captured);
    EXPECT_TRUE(engine::logListening());
    engine::log("kept %d", 2);
    engine::setLogCapture(nullptr);
    EXPECT_FALSE(engine::logListening());
    engine::log("dropped %d", 3);
    engine::setLogToStderr(true);
    EXPECT_TRUE(engine::logListening());
    EXPECT_EQ(captured, "kept 2\n");
}

}  // namespace
