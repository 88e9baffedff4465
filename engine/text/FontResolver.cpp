/*
 * Chooses a font file for a requested name. A name with a font file extension is looked up among
 * the resources first; when that fails, and for other names, the process-wide default is returned.
 * The default is searched for on first use, going from fixed paths to fontconfig queries, and a
 * candidate counts only if it is an existing regular file.
 */
#include "engine/text/FontResolver.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <mutex>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {
namespace {

// The error_code overload reports a filesystem error as false instead of throwing.
bool isFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// The match ignores case, and a bare ".ttf" with nothing before the dot does not count.
bool hasFontExtension(const std::string& name) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* ext : {".ttf", ".ttc", ".otf"}) {
        if (lower.size() > 4 && lower.ends_with(ext)) return true;
    }
    return false;
}

// Asks fontconfig's command-line tool; it may be absent, so this is the second choice.
std::string fcMatch(const char* pattern) {
    // The pattern sits inside single quotes in a shell command, so it must not contain one itself;
    // the callers here pass fixed literals. Error output is discarded, so a missing tool just
    // yields empty text.
    std::string cmd = std::string("fc-match -f '%{file}' '") + pattern + "' 2>/dev/null";
    std::FILE* pipe = ::popen(cmd.c_str(), "r");
    if (!pipe) return "";
    std::string out;
    std::array<char, 512> buf{};
    while (std::fgets(buf.data(), buf.size(), pipe)) out += buf.data();
    ::pclose(pipe);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return isFile(out) ? out : "";
}

std::string findDefaultFont() {
    // Debian's own paths first: quick, and the same on every machine with the packages.
    for (const char* p : {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
                          "/usr/share/fonts/wqy-microhei/wqy-microhei.ttc"}) {
        if (isFile(p)) return p;
    }
    std::string cjk = fcMatch("WenQuanYi Micro Hei");
    // fc-match answers with its closest match even when the family is not installed, so the path
    // must name the wanted font before it is accepted.
    if (cjk.find("wqy") != std::string::npos || cjk.find("WenQuanYi") != std::string::npos)
        return cjk;
    cjk = fcMatch(":lang=zh-cn");
    if (!cjk.empty()) return cjk;
    log("Fonts: no font with Chinese glyphs found (install fonts-wqy-microhei)");
    for (const char* p : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}) {
        if (isFile(p)) return p;
    }
    std::string any = fcMatch("sans-serif");
    if (any.empty()) log("Fonts: no usable font installed; text labels will be empty");
    return any;
}

}  // namespace

const std::string& defaultFontFile() {
    // Threads that arrive during the first search wait for it to finish. An empty result is
    // remembered too, so a font installed later is not noticed while the process runs.
    static std::once_flag once;
    static std::string path;
    std::call_once(once, [] { path = findDefaultFont(); });
    return path;
}

std::string resolveFontFile(const std::string& fontName) {
    if (hasFontExtension(fontName)) {
        std::string full = FileUtils::getInstance().fullPathForFilename(fontName);
        if (!full.empty()) return full;
        log("Fonts: font file \"%s\" not found; using the default font", fontName.c_str());
    }
    // "Arial", "Helvetica", "宋体", "微软雅黑", "Marker Felt" and any other name: one
    // installed face that covers both Latin and Chinese.
    const std::string& def = defaultFontFile();
    if (def.empty()) log("Fonts: no font for \"%s\"", fontName.c_str());
    return def;
}

}  // namespace engine
