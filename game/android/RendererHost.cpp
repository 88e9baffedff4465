#include "android/RendererHost.h"

#include "core/AppDelegate.h"
#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "engine/scene/Director.h"

RendererHost::RendererHost(Factory factory) : m_factory(std::move(factory)) {}

RendererHost::~RendererHost() = default;

void RendererHost::surfaceCreated(int width, int height) {
    if (!m_app) {
        engine::Director::getInstance().setFrameSize(
            engine::Size(static_cast<float>(width), static_cast<float>(height)));
        m_app = m_factory ? m_factory() : nullptr;
        if (!m_app) {
            engine::log("RendererHost: no application to start");
            return;
        }
        if (!m_app->launch()) engine::log("RendererHost: the application did not start");
        return;
    }
    // A new surface for a living process: textures live in memory and are uploaded again
    // as they are drawn, so telling the game is all that is left.
    engine::NotificationCenter::getInstance().postNotification(kComeToForeground, nullptr);
}

RendererHost& RendererHost::process() {
    static RendererHost host([] { return std::make_unique<AppDelegate>(); });
    return host;
}
