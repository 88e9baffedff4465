/*
 * Asks the bridge in place for the connection state; false can come only from a bridge that has
 * the method.
 */
#include "android/mNet.h"

#include "android/JavaBridge.h"
#include "engine/base/Log.h"

bool mNet::isLinkNet() {
    engine::log("%s", "In isLinkNet function C");
    bool linked = false;
    if (javaBridge().getIsDataLink(linked)) {
        engine::log("%s", "I have get the getIsDataLink function");
        return linked;
    }
    engine::log("%s", "Do not have getIsDataLink function");
    return true;
}
