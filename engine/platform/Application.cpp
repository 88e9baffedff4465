#include "engine/platform/Application.h"

#include "engine/base/Log.h"

namespace engine {

namespace {
Application* g_application = nullptr;
}

Application::Application() {
    if (g_application) log("Application: a second application replaces the first");
    g_application = this;
}

Application::~Application() {
    if (g_application == this) g_application = nullptr;
}

Application* Application::getInstance() {
    return g_application;
}

bool Application::launch() {
    if (m_launched) return m_launchResult;
    m_launched = true;
    m_launchResult = applicationDidFinishLaunching();
    if (!m_launchResult) log("Application: applicationDidFinishLaunching returned false");
    return m_launchResult;
}

void Application::enterBackground() {
    if (!m_launched || m_inBackground) return;
    m_inBackground = true;
    applicationDidEnterBackground();
}

void Application::enterForeground() {
    if (!m_inBackground) return;
    m_inBackground = false;
    applicationWillEnterForeground();
}

}  // namespace engine
