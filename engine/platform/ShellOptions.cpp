/*
 * Turns the command line into a set of options or a single error message, and supplies the help
 * text and the window size calculation. The argc/argv form only converts its arguments and passes
 * them to the vector form, which does the parsing. Parsing stops at the first bad argument, and
 * the options are handed over only once every argument has been accepted.
 */
#include "engine/platform/ShellOptions.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace engine {

namespace {

// A whole decimal number in [1, max], nothing before or after it.
std::optional<int> parsePositive(const std::string& text, int max) {
    int value = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars skips no spaces and accepts no plus sign, and it reports overflow through `ec`.
    // It stops at the first character that does not fit, so "12a" is caught by comparing `ptr`
    // with the end; "-5" parses and then fails the range test.
    auto [ptr, ec] = std::from_chars(begin, end, value);
    if (text.empty() || ec != std::errc() || ptr != end || value < 1 || value > max)
        return std::nullopt;
    return value;
}

bool parseSize(const std::string& text, int& width, int& height) {
    // Splits at the first x: "540x960" gives 540 and 960, while "5x4x3" leaves "4x3" as the
    // height, which is refused.
    auto x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    auto w = parsePositive(text.substr(0, x), ShellOptions::kMaxSide);
    auto h = parsePositive(text.substr(x + 1), ShellOptions::kMaxSide);
    // Both sides must be good before either output is written, so a failed parse leaves the
    // caller's size alone.
    if (!w || !h) return false;
    width = *w;
    height = *h;
    return true;
}

ShellOptionsResult fail(std::string why) {
    ShellOptionsResult r;
    r.error = std::move(why);
    return r;
}

}  // namespace

ShellOptionsResult parseShellOptions(const std::vector<std::string>& args) {
    ShellOptions o;
    bool framesGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        // Only the first '=' separates, so "--data-dir=a=b" has the value "a=b". An argument
        // without the leading "--" is never split.
        if (auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
        }
        // Prefers the value after '='. Otherwise it takes the next argument, whatever that looks
        // like, and advances `i` so the loop does not read it again as an option.
        auto needValue = [&]() -> bool {
            if (value) return true;
            if (i + 1 >= args.size()) return false;
            value = args[++i];
            return true;
        };

        if (name == "--help" || name == "-h") {
            // "--help=" is refused as well, since its value is empty but present.
            if (value) return fail(name + " takes no value");
            o.help = true;
        } else if (name == "--demo") {
            if (value) return fail("--demo takes no value");
            o.demo = true;
        } else if (name == "--headless") {
            if (value) return fail("--headless takes no value");
            o.headless = true;
        } else if (name == "--frames") {
            if (!needValue()) return fail("--frames needs a number of frames");
            auto n = parsePositive(*value, 1 << 30);
            if (!n) return fail("--frames: '" + *value + "' is not a positive whole number");
            o.frames = *n;
            framesGiven = true;
        } else if (name == "--screenshot") {
            if (!needValue() || value->empty()) return fail("--screenshot needs a file name");
            o.screenshot = *value;
        } else if (name == "--size") {
            if (!needValue()) return fail("--size needs WIDTHxHEIGHT, e.g. 540x960");
            if (!parseSize(*value, o.width, o.height))
                return fail("--size: '" + *value + "' is not WIDTHxHEIGHT with sides 1 to " +
                            std::to_string(ShellOptions::kMaxSide));
        } else if (name == "--data-dir") {
            if (!needValue() || value->empty()) return fail("--data-dir needs a directory");
            o.dataDir = *value;
        } else {
            // needValue has not run on this branch, so args[i] is still the argument as typed,
            // including any '=' part.
            return fail("unknown option '" + args[i] + "' (try --help)");
        }
    }
    // Decided after the loop so that --headless and --frames work in either order.
    if (o.headless && !framesGiven) o.frames = ShellOptions::kDefaultHeadlessFrames;
    ShellOptionsResult r;
    r.ok = true;
    r.options = std::move(o);
    return r;
}

ShellOptionsResult parseShellOptions(int argc, const char* const* argv) {
    std::vector<std::string> args;
    // Starts at 1 to skip the program name. A null entry becomes an empty string, which is then
    // rejected as an unknown option.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
    return parseShellOptions(args);
}

std::string shellUsage(const std::string& program) {
    return "Usage: " + program +
           " [options]\n"
           "Plays pavix in a window (or headless, offscreen).\n"
           "\n"
           "  --headless         no window: draw offscreen with the software renderer\n"
           "                     (runs " +
           std::to_string(ShellOptions::kDefaultHeadlessFrames) +
           " frames unless --frames is given)\n"
           "  --frames N         stop after N frames\n"
           "  --screenshot FILE  save the last frame drawn as a PNG\n"
           "  --size WxH         frame size in pixels (default " +
           std::to_string(ShellOptions::kDefaultWidth) + "x" +
           std::to_string(ShellOptions::kDefaultHeight) +
           "; a window bigger than the\n"
           "                     screen is scaled down to fit, keeping its shape)\n"
           "  --data-dir DIR     where the settings store, the log and written files live\n"
           "                     (default: $XDG_DATA_HOME/pavix or ~/.local/share/pavix)\n"
           "  --demo             show the engine's demonstration scene instead of the game\n"
           "  --help             show this text\n"
           "\n"
           "Keys: mouse = finger, Escape = back, F1 = menu. Losing focus pauses the game.\n";
}

void fitWindowSize(int& width, int& height, int maxWidth, int maxHeight) {
    // Without a usable limit or size there is nothing to scale, so both values stay as they are.
    if (maxWidth <= 0 || maxHeight <= 0 || width <= 0 || height <= 0) return;
    if (width <= maxWidth && height <= maxHeight) return;
    // The tighter of the two ratios makes both sides fit. For 1080x1920 in 1920x1080 they are
    // about 1.78 and 0.5625; the second wins and gives 607x1080, with fractions cut off.
    double scale =
        std::min(static_cast<double>(maxWidth) / width, static_cast<double>(maxHeight) / height);
    width = std::max(1, static_cast<int>(width * scale));
    // A very thin shape could round down to zero: 10000x1 in 100x100 scales by 0.01, and the
    // height is held at 1.
    height = std::max(1, static_cast<int>(height * scale));
}

}  // namespace engine
