// Sound name -> file, through the resource roots.
#include "engine/audio/SoundFileResolver.h"

#include <algorithm>
#include <cctype>

#include "engine/platform/FileUtils.h"

namespace engine {
namespace {

std::string lower(std::string s) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which bytes above 127 can be.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The name's extension when it is one a sound file has (".mp3"), otherwise "".
std::string audioExtension(const std::string& name) {
    // A dot before the last slash belongs to a folder, so "music.d/step" has no extension.
    auto slash = name.find_last_of('/');
    auto dot = name.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string ext = lower(name.substr(dot));
    static const std::vector<std::string> known = {".mp3",  ".ogg", ".wav", ".flac",
                                                   ".opus", ".mid", ".mod"};
    // An unknown ending counts as part of the name: "step.1" gives "", and the caller then tries
    // "step.1.ogg".
    return std::find(known.begin(), known.end(), ext) != known.end() ? ext : "";
}

std::string find(const std::string& name, const std::vector<std::string>& dirs) {
    const FileUtils& files = FileUtils::getInstance();
    // Folders are tried in the order given, and the bare name comes last.
    for (const auto& dir : dirs) {
        std::string full = files.fullPathForFilename(dir + "/" + name);
        if (!full.empty()) return full;
    }
    return files.fullPathForFilename(name);
}

}  // namespace

const std::vector<std::string>& soundFileExtensions() {
    // The order is the order of preference when an extension has to be replaced.
    static const std::vector<std::string> exts = {".ogg", ".wav", ".mp3", ".flac"};
    return exts;
}

std::string resolveSoundFile(const std::string& name, const std::vector<std::string>& dirs) {
    if (name.empty()) return "";
    // The name as written wins in any folder before another extension is tried.
    std::string full = find(name, dirs);
    if (!full.empty()) return full;
    std::string ext = audioExtension(name);
    std::string stem = ext.empty() ? name : name.substr(0, name.size() - ext.size());
    // Each extension is tried in all folders before the next one, so an .ogg in the last folder
    // beats a .wav in the first. For a missing "click.wav" the tries are click.ogg, click.mp3 and
    // click.flac.
    for (const auto& other : soundFileExtensions()) {
        if (other == ext) continue;
        full = find(stem + other, dirs);
        if (!full.empty()) return full;
    }
    return "";
}

}  // namespace engine
