/*
 * Takes the program through a fixed order: data directory and log, resource roots, frame,
 * application launch, main loop, optional screenshot, settings, shutdown. A null m_window marks a
 * headless run, and the loop and the screenshot code choose their path by it. Window events feed
 * the mouse-to-touch object, the text box, the back key and the application's background state,
 * while the director holds the scene that the loop steps and draws. When start-up fails halfway,
 * run() just returns and the destructor cleans up through shutdown().
 */
#include "Shell.h"

#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>

#include "CreateApplication.h"
#include "DemoApplication.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Keypad.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Director.h"
#include "engine/ui/TextInput.h"

namespace fs = std::filesystem;

namespace pavix {

namespace {

constexpr const char* kSettingsFile = "settings.txt";
constexpr const char* kLogFile = "pavix.log";
// Room left for the window's title bar when fitting the window to the screen.
constexpr int kTitleBarAllowance = 64;

// Works through Linux's /proc link to the running program. On failure it returns an empty string,
// and setResourceRoots() then keeps the compiled-in asset path.
std::string executableDirectory() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

}  // namespace

Shell::Shell(engine::ShellOptions options) : m_options(std::move(options)) {}

// After a full run this second shutdown() finds cleared pointers and flags and has nothing left to
// release. After an early return from run() it is the only clean-up.
Shell::~Shell() {
    shutdown();
}

bool Shell::prepareDataDirectory() {
    std::error_code ec;
    fs::path dir = m_options.dataDir.empty() ? fs::path(engine::defaultDataDirectory())
                                             : fs::path(m_options.dataDir);
    dir = fs::absolute(dir, ec).lexically_normal();
    // This call overwrites ec, so the test below judges it alone; a directory that already exists
    // is no error. The log, the writable path and the settings are pointed into the directory only
    // after the test, so a failure here is logged before the log file is set.
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir)) {
        engine::log("pavix: cannot use data directory %s: %s", dir.c_str(),
                    ec ? ec.message().c_str() : "not a directory");
        return false;
    }
    m_dataDir = dir.string();
    engine::setLogFile((dir / kLogFile).string());
    engine::log("pavix: data directory %s", m_dataDir.c_str());
    engine::FileUtils::getInstance().setWritablePath(m_dataDir + "/");
    engine::SettingsStore::getInstance().open((dir / kSettingsFile).string());
    return true;
}

void Shell::setResourceRoots() {
    // The generated assets next to the executable (the build tree, or an installed copy),
    // else the build tree's; then the committed assets of the source tree.
    std::string generated = PAVIX_GENERATED_ASSETS;
    std::string exeDir = executableDirectory();
    std::error_code ec;
    if (!exeDir.empty() && fs::is_directory(fs::path(exeDir) / "assets", ec))
        generated = (fs::path(exeDir) / "assets").string();
    std::vector<std::string> roots{generated, PAVIX_SOURCE_ASSETS};
    engine::FileUtils::getInstance().setResourceRoots(roots);
    engine::log("pavix: resource roots %s and %s", roots[0].c_str(), roots[1].c_str());
}

bool Shell::openFrame() {
    if (m_options.headless) {
        // Drawing offscreen asks for no SDL subsystem, so a failure here does not stop the run. It
        // only leaves m_sdlStarted false, and shutdown() then skips SDL_Quit().
        if (SDL_Init(0) == 0) m_sdlStarted = true;
        m_renderer = engine::Renderer::createOffscreen(m_options.width, m_options.height);
        if (!m_renderer) {
            engine::log("pavix: cannot make an offscreen frame of %dx%d", m_options.width,
                        m_options.height);
            return false;
        }
        engine::log("pavix: headless, offscreen frame %dx%d", m_options.width, m_options.height);
        return true;
    }

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        engine::log(
            "pavix: cannot open a window (%s); run with --headless, or under a "
            "virtual display: xvfb-run -a pavix",
            SDL_GetError());
        return false;
    }
    m_sdlStarted = true;
    int width = m_options.width;
    int height = m_options.height;
    SDL_Rect usable;
    // The title bar's share comes off the usable height first: 1080 leaves 1016 for the window. If
    // the bounds cannot be read, the requested size is used as it is.
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
        engine::fitWindowSize(width, height, usable.w, usable.h - kTitleBarAllowance);
    m_window = SDL_CreateWindow("pavix", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m_window) {
        engine::log("pavix: cannot create the window: %s", SDL_GetError());
        return false;
    }
    // The loop paces itself; waiting for the screen as well would halve the rate when
    // the two drift apart.
    m_renderer = engine::Renderer::createForWindow(m_window, false);
    if (!m_renderer) {
        engine::log("pavix: cannot create a renderer for the window");
        return false;
    }
    // Text input is on only while a text box is being typed in.
    SDL_StopTextInput();
    engine::TextInput::setImeHook([](bool open) {
        if (open)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    });
    engine::log("pavix: window %dx%d, %s renderer, %dx%d pixels", width, height,
                m_renderer->isSoftware() ? "software" : "hardware", m_renderer->getPixelsWide(),
                m_renderer->getPixelsHigh());
    return true;
}

void Shell::updateFrameSize() {
    // Taken from the renderer's pixels, not the window's size in points, so it agrees with the
    // positions framePixel() returns. The renderer must already exist.
    engine::Director::getInstance().setFrameSize(
        engine::Size(static_cast<float>(m_renderer->getPixelsWide()),
                     static_cast<float>(m_renderer->getPixelsHigh())));
}

engine::Vec2 Shell::framePixel(int windowX, int windowY) const {
    // Mouse positions come in window points, which differ from pixels on a HiDPI screen.
    int w = 0, h = 0;
    // A window 800 points wide drawn with 1600 pixels gives sx = 2, so x = 100 becomes 200. A size
    // of 0 falls back to a scale of 1 instead of dividing by zero.
    SDL_GetWindowSize(m_window, &w, &h);
    float sx = w > 0 ? static_cast<float>(m_renderer->getPixelsWide()) / w : 1.0f;
    float sy = h > 0 ? static_cast<float>(m_renderer->getPixelsHigh()) / h : 1.0f;
    return engine::Vec2(windowX * sx, windowY * sy);
}

void Shell::handleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            updateFrameSize();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            m_minimised = true;
            [[fallthrough]];
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // A held press is cancelled because its button release may go to another window and
            // never arrive here, which would leave the finger down.
            m_mouse.cancel();
            m_app->enterBackground();
            break;
        case SDL_WINDOWEVENT_RESTORED:
            // Cleared before falling through, or the check below would keep the application in the
            // background. A focus gain while the window is still minimised does not wake it.
            m_minimised = false;
            [[fallthrough]];
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (!m_minimised) m_app->enterForeground();
            break;
        default:
            break;
    }
}

bool Shell::dispatchEditingKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_BACKSPACE:
            return engine::TextInput::dispatchKey(engine::TextInputKey::Backspace);
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return engine::TextInput::dispatchKey(engine::TextInputKey::Return);
        case SDLK_ESCAPE:
            return engine::TextInput::dispatchKey(engine::TextInputKey::Escape);
        default:
            return false;
    }
}

void Shell::handleEvent(const SDL_Event& event, bool& quit) {
    switch (event.type) {
        case SDL_QUIT:
            quit = true;
            break;
        case SDL_WINDOWEVENT:
            handleWindowEvent(event.window);
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Only new presses are refused in the background; a release is passed on regardless,
            // so a press already begun can end.
            if (event.button.button == SDL_BUTTON_LEFT && !m_app->isInBackground())
                m_mouse.press(framePixel(event.button.x, event.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.state & SDL_BUTTON_LMASK)
                m_mouse.move(framePixel(event.motion.x, event.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT)
                m_mouse.release(framePixel(event.button.x, event.button.y));
            break;
        case SDL_TEXTINPUT:
            engine::TextInput::dispatchText(event.text.text);
            break;
        case SDL_KEYDOWN: {
            SDL_Keycode key = event.key.keysym.sym;
            // While a text box is being typed in, the editing keys belong to it.
            if (engine::TextInput::isActive() && dispatchEditingKey(key)) break;
            // Comes after the text box has had its turn, so a held Backspace keeps reaching the
            // box, while a held Escape counts as a single back press. A key the box does not take
            // also ends up here.
            if (event.key.repeat) break;
            if (key == SDLK_ESCAPE || key == SDLK_AC_BACK)
                engine::KeypadDispatcher::getInstance().dispatchBackClicked();
            else if (key == SDLK_F1 || key == SDLK_MENU)
                engine::KeypadDispatcher::getInstance().dispatchMenuClicked();
            break;
        }
        default:
            break;
    }
}

bool Shell::saveScreenshot() {
    const std::string& path = m_options.screenshot;
    bool ok = false;
    if (m_renderer->isSoftware() && !m_window) {
        ok = m_renderer->saveToPNG(path);
    } else {
        // A window's frame is gone once presented: draw the last frame again offscreen.
        auto offscreen = engine::Renderer::createOffscreen(m_renderer->getPixelsWide(),
                                                           m_renderer->getPixelsHigh());
        if (offscreen) {
            // Draws without stepping, so the picture shows the moment at which the loop stopped.
            engine::Director::getInstance().drawScene(*offscreen);
            ok = offscreen->saveToPNG(path);
        }
    }
    if (ok)
        engine::log("pavix: screenshot saved to %s", path.c_str());
    else
        engine::log("pavix: could not save the screenshot to %s", path.c_str());
    return ok;
}

int Shell::runMainLoop() {
    engine::Director& director = engine::Director::getInstance();
    using Clock = std::chrono::steady_clock;
    auto next = Clock::now();
    int frames = 0;
    bool quit = false;
    while (!quit) {
        SDL_Event event;
        if (m_window) {
            while (SDL_PollEvent(&event)) handleEvent(event, quit);
            if (quit) break;
        }
        double interval = director.getAnimationInterval();
        if (interval <= 0) interval = 1.0 / 60;
        if (director.isAnimating()) {
            // Advances by the nominal interval, not by measured time: 60 frames at 1/60 make one
            // second of game time however long they took. The interval is read again on each pass,
            // so the application can change it while running.
            director.step(static_cast<float>(interval));
            director.drawScene(*m_renderer);
            ++frames;
        } else if (m_window) {
            // In the background: nothing to draw, wake up for the window's events.
            SDL_WaitEventTimeout(nullptr, 100);
            // Moving the schedule up to now leaves no backlog to catch up on after the return. The
            // wait leaves its event in the queue for the poll above, and continue keeps idle time
            // out of the frame count.
            next = Clock::now();
            continue;
        } else {
            ++frames;  // headless, the game stopped drawing: the count still runs out
        }
        if (m_options.frames > 0 && frames >= m_options.frames) break;
        if (m_window) {
            auto period = std::chrono::duration_cast<Clock::duration>(
                std::chrono::duration<double>(interval));
            // Each deadline is set from the last one, not from now, so small oversleeps do not add
            // up. Up to 4 periods late, about 67 ms at 60 frames a second, sleep_until returns at
            // once and the loop catches up. A headless run skips this and goes as fast as it can.
            next += period;
            auto now = Clock::now();
            if (next < now - 4 * period)
                next = now;  // far behind (a breakpoint, a slow frame): don't race
            else
                std::this_thread::sleep_until(next);
        }
    }
    return frames;
}

int Shell::run() {
    if (!prepareDataDirectory()) return 1;
    setResourceRoots();
    if (!openFrame()) return 1;

    engine::Director& director = engine::Director::getInstance();
    // Needs the renderer openFrame() made, and must come before getFrameSize() is read below.
    updateFrameSize();
    // Until the application picks its design resolution, one design unit is one pixel, as
    // on the phone: the launch handler reads the frame size as the visible size.
    engine::Size frame = director.getFrameSize();
    director.setDesignResolutionSize(frame.width, frame.height, engine::ResolutionPolicy::ShowAll);
    if (m_options.demo)
        m_app = std::make_unique<DemoApplication>();
    else
        m_app = createApplication();
    if (!m_app || !m_app->launch()) {
        engine::log("pavix: the application did not start");
        return 1;
    }

    int frames = runMainLoop();
    engine::log("pavix: stopping after %d frames", frames);

    int status = 0;
    // Has to happen before shutdown(), since it uses the director's scene and the renderer. A
    // failure changes the exit code to 1, but the settings step and the shutdown still follow.
    if (!m_options.screenshot.empty() && !saveScreenshot()) status = 1;
    if (!engine::SettingsStore::getInstance().getPath().empty())
        engine::SettingsStore::getInstance().flush();
    shutdown();
    return status;
}

void Shell::shutdown() {
    // Scenes first (they hold textures and delegates), then the application, then the frame.
    if (engine::Director::peekInstance()) engine::Director::reset();
    engine::KeypadDispatcher::getInstance().removeAllDelegates();
    m_app.reset();
    // The renderer draws into the window, so it is released before the window is destroyed, and
    // SDL_Quit() comes last. Clearing the pointer and the flag lets shutdown() run again without
    // releasing anything twice.
    m_renderer.reset();
    if (m_window) {
        SDL_DestroyWindow(m_window);
        m_window = nullptr;
    }
    if (m_sdlStarted) {
        SDL_Quit();
        m_sdlStarted = false;
    }
}

}  // namespace pavix
