#pragma once
// Reads a layout file (our JSON, docs/formats/layout.md) into a widget tree, loading the
// sprite sheets it lists and binding its timeline actions (ActionManagerEx) to the new
// root. A missing or malformed file gives null and one log line; nothing of a refused
// file is kept.
#include <string>

#include "engine/ui/Widget.h"

namespace engine::ui {

class GUIReader {
public:
    static GUIReader& getInstance();
    RefPtr<Widget> widgetFromJsonFile(const std::string& file);
    // The same from text in memory; `file` names it in log lines and for its actions.
    RefPtr<Widget> widgetFromJsonText(const std::string& text, const std::string& file);
};

}  // namespace engine::ui
