/*
 * Runs a hook when it is set and falls back when it is empty; the one shared set is emptied in
 * place, so references to it stay valid.
 */
#include "core/CoreServices.h"

#include "engine/base/Log.h"

bool CoreServices::linkNet() const {
    return isLinkNet ? isLinkNet() : true;
}

void CoreServices::event(const std::string& id) const {
    if (sendEvent)
        sendEvent(id);
    else
        engine::log("analytics event %s (no analytics attached)", id.c_str());
}

CoreServices& coreServices() {
    static CoreServices services;
    return services;
}

void resetCoreServices() {
    coreServices() = CoreServices{};
}
