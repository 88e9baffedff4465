#include "play/LevelExit.h"

#include <utility>

#include "engine/base/Log.h"

namespace LevelExit {
namespace {

Handler& handler() {
    static Handler h;
    return h;
}

}  // namespace

void setHandler(Handler h) {
    handler() = std::move(h);
}

bool hasHandler() {
    return static_cast<bool>(handler());
}

bool leave(To to, bool won) {
    if (!handler()) {
        engine::log("LevelExit: no way out of the level to the %s",
                    to == To::Cover ? "cover" : "map");
        return false;
    }
    // A copy: the scene change may install a new way out while this one runs.
    Handler h = handler();
    h(to, won);
    return true;
}

}  // namespace LevelExit
