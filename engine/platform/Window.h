#pragma once
// The game window and its frame loop: an SDL2 window with an OpenGL 3.3 core context that
// runs an engine until the player closes it or the game quits (Application::Quit()).
//
//   eng::WindowOptions o;              // 1280x720, vsync, resizable
//   o.frames = 120;                    // optional: stop after 120 frames
//   o.screenshot = "/tmp/frame.png";   // optional: the last frame as PNG
//   return eng::RunWindowed(engine, o);
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/FrameHold.h"
#include "engine/render/AutoQuality.h"

struct SDL_Window;
union SDL_Event;

namespace eng {

class Engine;
class InputDevices;

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullScreen = false;  // desktop full screen at the display's size
    bool vsync = true;
    bool resizable = true;
    std::string title;
    long frames = -1;        // -1: until quit
    std::string screenshot;  // PNG of the last frame, when set
    bool paced = true;       // hold to Application::targetFrameRate (off for benchmarks)
    double fixedDt = 0;      // > 0: every frame advances the clock by this much (tests)
    bool audio = true;       // open the sound device
    bool gles = false;       // an OpenGL ES 3.0 context, as phones and browsers have
    float renderScale = 1;   // the 3D view's resolution, a fraction of the window's
    // Step the render scale down (and back up) to hold Application::targetFrameRate; paced only.
    bool autoQuality = false;
    // Losing the focus pauses the game; off where no player is (benchmarks under Xvfb).
    bool focusPauses = true;
};

// An SDL window with a current GL context.
class Window {
public:
    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool Open(const WindowOptions& options, std::string& error);
    void Close();
    bool isOpen() const { return window_ != nullptr; }
    void Swap();
    void DrawableSize(int& w, int& h) const;
    float PixelScale() const;  // drawable pixels per window coordinate
    SDL_Window* handle() const { return window_; }

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
};

// An engine running in a window, frame by frame (RunWindowed drives it; benchmarks and tests
// step it themselves).
class WindowedRun {
public:
    explicit WindowedRun(Engine& engine);
    ~WindowedRun();
    WindowedRun(const WindowedRun&) = delete;
    WindowedRun& operator=(const WindowedRun&) = delete;

    // Opens the window, the renderer and the audio device, and fills Screen and Application.
    bool Open(const WindowOptions& options, std::string& error);
    // Events, one engine step (which draws), the swap. False once quitting was asked for.
    bool Frame();
    // The next frame is also written as PNG (read before its swap).
    void CaptureNextFrame(const std::string& path) { capturePath_ = path; }
    bool lastCaptureOk() const { return captureOk_; }
    double lastFrameSeconds() const { return lastFrame_; }
    // The last frame without the frame-rate hold's sleep (what the automatic quality judges).
    double lastWorkSeconds() const { return lastWork_; }
    // Frees the GL objects while the context lives, then closes the window.
    void Close();

private:
    void UpdateScreen();
    Engine& engine_;
    WindowOptions options_;
    Window window_;
    std::unique_ptr<InputDevices> input_;
    bool rendererAdded_ = false;
    bool audioOpened_ = false;
    bool quit_ = false;
    std::string capturePath_;
    bool captureOk_ = false;
    double lastFrame_ = 0;
    double lastWork_ = 0;
    double lastTick_ = 0;
    FrameHold hold_;
    AutoQuality quality_;
};

// Runs until quit, or options.frames frames. Returns 0, or 1 when the window or GL cannot
// be had (the reason is logged) or the screenshot cannot be written.
int RunWindowed(Engine& engine, const WindowOptions& options);

// What an SDL event means for the application's pause: true for focus lost, minimised, hidden
// or about to go to the background; false for focus gained, restored, shown or back in the
// foreground; nothing for every other event.
std::optional<bool> PauseChangeOf(const SDL_Event& event);

// Writes RGBA8 rows (top first) as PNG.
bool WritePng(const std::string& path, int width, int height, const uint8_t* rgba);

}  // namespace eng
