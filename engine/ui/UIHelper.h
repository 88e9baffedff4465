#pragma once
// Finding widgets anywhere below a root (the root included), depth first in draw order.
// The seek functions log a miss; the find functions only ask.
#include <string>

#include "engine/ui/Widget.h"

namespace engine::ui {

class UIHelper {
public:
    static Widget* seekWidgetByTag(Widget* root, int tag);
    static Widget* seekWidgetByName(Widget* root, const std::string& name);
    static Widget* findWidgetByTag(Widget* root, int tag);
    static Widget* findWidgetByName(Widget* root, const std::string& name);
};

}  // namespace engine::ui
