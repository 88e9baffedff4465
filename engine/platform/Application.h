#pragma once
// The application base: the object the shell creates at start-up and tells about the life
// cycle. The game's AppDelegate derives from it. The shell calls launch() once, after the
// director's frame size is set, and enterBackground()/enterForeground() as the window is
// minimised or loses focus and comes back; those guards turn the window's noisy events
// into strict pairs, so the game's handlers always see background, foreground, background...
namespace engine {

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The one live application, or null before it is built and after it is destroyed.
    static Application* getInstance();

    // Called once when the engine starts running: set up and show the first scene.
    // Return false to make the shell quit.
    virtual bool applicationDidFinishLaunching() = 0;
    // The program went to the background (window minimised or unfocused).
    virtual void applicationDidEnterBackground() = 0;
    // The program came back after applicationDidEnterBackground.
    virtual void applicationWillEnterForeground() = 0;

    // --- called by the shell -----------------------------------------------------------
    // Runs applicationDidFinishLaunching the first time; later calls return the first
    // answer without running it again.
    bool launch();
    bool hasLaunched() const { return m_launched; }
    // Runs the background handler unless already in the background (or not launched).
    void enterBackground();
    // Runs the foreground handler only after a background.
    void enterForeground();
    bool isInBackground() const { return m_inBackground; }

private:
    bool m_launched = false;
    bool m_launchResult = false;
    bool m_inBackground = false;
};

}  // namespace engine
