/*
 * Keeps the process's one bridge in a function-local static and builds the desktop one on first
 * use when none is set.
 */
#include "android/JavaBridge.h"

#include "android/DesktopJavaBridge.h"

namespace {

std::unique_ptr<JavaBridge>& installed() {
    static std::unique_ptr<JavaBridge> bridge;
    return bridge;
}

}  // namespace

JavaBridge& javaBridge() {
    std::unique_ptr<JavaBridge>& bridge = installed();
    if (!bridge) bridge = std::make_unique<DesktopJavaBridge>();
    return *bridge;
}

// The previous bridge is destroyed here, so references obtained from javaBridge() earlier must not
// be used afterwards.
void setJavaBridge(std::unique_ptr<JavaBridge> bridge) {
    installed() = std::move(bridge);
}
