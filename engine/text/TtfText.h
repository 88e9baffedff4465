#pragma once
// TrueType text laid out and rasterised on the CPU: white glyphs with alpha coverage, so a
// label tints them with its colour when it draws.
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/render/Surface.h"
#include "engine/text/TextAlignment.h"
#include "engine/text/TextLayout.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

struct TtfTextRequest {
    std::string text;
    std::string fontFile;  // a path from resolveFontFile
    int fontSize = 12;
    Size dimensions;  // width 0: no wrapping; height 0: as tall as the text
    TextHAlignment hAlign = TextHAlignment::LEFT;
    TextVAlignment vAlign = TextVAlignment::TOP;
};

struct TtfTextResult {
    // RGBA32 pixels of the label's box; null for an empty text or an unusable font.
    SurfacePtr surface;
    Size size;  // the label's content size
    std::vector<TextLine> lines;
    float lineHeight = 0;
};

// Lays out and renders the request. Failures log and give an empty result (size from the
// dimensions), never a crash.
TtfTextResult renderTtfText(const TtfTextRequest& request);

// The opened font for this file and size (cached), or null with a log line.
TTF_Font* openTtfFont(const std::string& fontFile, int fontSize);
void purgeTtfFontCache();

}  // namespace engine
