#pragma once
// Maps the font names the game asks for ("Arial", "宋体", "Marker Felt", a .ttf file in the
// resources...) to font files installed on this machine. Every name ends on a font that
// has Chinese glyphs when one is installed, since the game's texts are Chinese.
#include <string>

namespace engine {

// Path of a font file for this name, or "" (with a log line) when no font can be found.
std::string resolveFontFile(const std::string& fontName);

// The font used for system font names: WenQuanYi Micro Hei, else DejaVu Sans, else what
// fontconfig offers. "" when there is none. Found once and remembered.
const std::string& defaultFontFile();

}  // namespace engine
