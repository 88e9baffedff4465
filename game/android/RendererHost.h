#pragma once
// What the renderer-start native does with each rendering surface the Android side
// creates. The first surface of the process sets the frame size, builds the application
// object and launches it; every later one only restores the graphics state and posts
// "event_come_to_foreground". The application object then lives as long as the host.
#include <functional>
#include <memory>

#include "engine/platform/Application.h"

class RendererHost {
public:
    static constexpr const char* kComeToForeground = "event_come_to_foreground";
    using Factory = std::function<std::unique_ptr<engine::Application>()>;

    explicit RendererHost(Factory factory);
    ~RendererHost();
    RendererHost(const RendererHost&) = delete;
    RendererHost& operator=(const RendererHost&) = delete;

    void surfaceCreated(int width, int height);
    engine::Application* getApplication() const { return m_app.get(); }

    // The process's host, which builds the game's AppDelegate.
    static RendererHost& process();

private:
    Factory m_factory;
    std::unique_ptr<engine::Application> m_app;
};
