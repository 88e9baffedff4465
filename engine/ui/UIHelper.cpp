// Widget searches.
#include "engine/ui/UIHelper.h"

#include "engine/base/Log.h"

namespace engine::ui {

// Searches a widget tree depth first, testing a widget before its children, so the first match in
// that order wins when tags or names repeat. It reaches only what getWidgetChildren reports. The
// seek functions wrap the find functions and log a miss, which includes a null root.
Widget* UIHelper::findWidgetByTag(Widget* root, int tag) {
    if (!root) return nullptr;
    if (root->getTag() == tag) return root;
    for (Widget* child : root->getWidgetChildren())
        if (Widget* found = findWidgetByTag(child, tag)) return found;
    return nullptr;
}

Widget* UIHelper::findWidgetByName(Widget* root, const std::string& name) {
    // An empty name finds nothing; otherwise it would match the first widget without a name.
    if (!root || name.empty()) return nullptr;
    if (root->getName() == name) return root;
    for (Widget* child : root->getWidgetChildren())
        if (Widget* found = findWidgetByName(child, name)) return found;
    return nullptr;
}

Widget* UIHelper::seekWidgetByTag(Widget* root, int tag) {
    Widget* w = findWidgetByTag(root, tag);
    if (!w) log("UIHelper: no widget with tag %d", tag);
    return w;
}

Widget* UIHelper::seekWidgetByName(Widget* root, const std::string& name) {
    Widget* w = findWidgetByName(root, name);
    if (!w) log("UIHelper: no widget named \"%s\"", name.c_str());
    return w;
}

}  // namespace engine::ui
