#pragma once
// The desktop shell: what the Android activity does for the game on a phone. It prepares
// the data directory, the log and the resource roots, opens a window (or an offscreen
// frame), drives the application's life cycle and runs the main loop at the director's
// animation interval, turning the mouse into a finger and Escape into the back key.
#include <SDL.h>

#include <memory>

#include "engine/platform/Application.h"
#include "engine/platform/MouseTouch.h"
#include "engine/platform/ShellOptions.h"
#include "engine/render/Renderer.h"

namespace pavix {

class Shell {
public:
    explicit Shell(engine::ShellOptions options);
    ~Shell();
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    // Runs until the window closes or the frame count is reached. The process exit code.
    int run();

private:
    bool prepareDataDirectory();
    void setResourceRoots();
    bool openFrame();
    void updateFrameSize();
    // Steps and draws at the director's animation interval until the window closes or the
    // frame count is reached; returns the frames run.
    int runMainLoop();
    void handleEvent(const SDL_Event& event, bool& quit);
    // Backspace, Return and Escape for the text box being typed in; false when none took it.
    bool dispatchEditingKey(SDL_Keycode key);
    void handleWindowEvent(const SDL_WindowEvent& event);
    engine::Vec2 framePixel(int windowX, int windowY) const;
    bool saveScreenshot();
    void shutdown();

    engine::ShellOptions m_options;
    std::string m_dataDir;
    SDL_Window* m_window = nullptr;
    std::unique_ptr<engine::Renderer> m_renderer;
    std::unique_ptr<engine::Application> m_app;
    engine::MouseTouch m_mouse;
    bool m_sdlStarted = false;
    bool m_minimised = false;
};

}  // namespace pavix
