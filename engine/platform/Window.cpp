/*
 * Runs an engine inside an SDL window. Window owns the native window and its GL context,
 * WindowedRun joins them to the renderer, input and audio, and RunWindowed repeats frames until
 * quit or a frame count. A frame drains the event queue, steps the engine once, takes a pending
 * screenshot, then swaps and waits. Teardown releases the renderer's GL objects before the context
 * and the context before the window. Both classes close themselves on destruction, and a second
 * Close does nothing.
 */
#include "engine/platform/Window.h"

#include <SDL.h>
#include <stb_image_write.h>

#include <algorithm>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/InputDevices.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"

namespace eng {

namespace {
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC;
}

std::optional<bool> PauseChangeOf(const SDL_Event& ev) {
    if (ev.type == SDL_APP_WILLENTERBACKGROUND) return true;
    if (ev.type == SDL_APP_DIDENTERFOREGROUND) return false;
    // SDL_Event is a union, so ev.window may be read only once the type says it is a window event.
    if (ev.type != SDL_WINDOWEVENT) return std::nullopt;
    switch (ev.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            return false;
        default:
            return std::nullopt;
    }
}

bool WritePng(const std::string& path, int width, int height, const uint8_t* rgba) {
    // The last argument is the row stride in bytes: rows must be tightly packed, and rgba must
    // hold width * height * 4 bytes.
    return stbi_write_png(path.c_str(), width, height, 4, rgba, width * 4) != 0;
}

// ---------------------------------------------------------------- Window

Window::Window() = default;
Window::~Window() { Close(); }

bool Window::Open(const WindowOptions& o, std::string& error) {
    // An open window is kept as it is, and the new options are not applied to it.
    if (window_) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL video cannot start: ") + SDL_GetError();
        return false;
    }
    // Controllers and rumble are a bonus: a machine without them still plays.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC) != 0)
        Log::Warningf("Game controllers are not available: {}", SDL_GetError());

    // The driver hint and the GL attributes have to be set before the window is created, because
    // SDL chooses the pixel format and GL library then.
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, o.gles ? "1" : "0");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, o.gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, o.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (o.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(1, o.width),
                               std::max(1, o.height), flags);
    if (!window_) {
        error = std::string("the window cannot be created: ") + SDL_GetError();
        // Close would skip this, since it quits the subsystems only when window_ is set.
        SDL_QuitSubSystem(kSubsystems);
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        // The SDL error is copied before Close, whose own SDL calls could replace it. window_ is
        // set by now, so Close also quits the subsystems.
        error = std::string(o.gles ? "no OpenGL ES 3.0 context: " : "no OpenGL 3.3 core context: ") + SDL_GetError();
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    // A browser page is paced by its animation frames (and has no loop to time yet): no swap interval there.
#ifndef __EMSCRIPTEN__
    if (SDL_GL_SetSwapInterval(o.vsync ? 1 : 0) != 0 && o.vsync)
        Log::Warningf("Vertical sync is not available: {}", SDL_GetError());
#endif
    return true;
}

void Window::Close() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    context_ = nullptr;
    // A non-null window_ also records that the subsystems were started, so one successful Open is
    // matched by one quit.
    if (window_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        SDL_QuitSubSystem(kSubsystems);
    }
}

void Window::Swap() {
    if (window_) SDL_GL_SwapWindow(window_);
}

void Window::DrawableSize(int& w, int& h) const {
    w = h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
}

float Window::PixelScale() const {
    if (!window_) return 1;
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    // A window 1280 units wide with a 2560 pixel drawable gives 2. Only the widths are compared,
    // and a width of 0 gives 1.
    return ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.f;
}

// ---------------------------------------------------------------- WindowedRun

WindowedRun::WindowedRun(Engine& engine) : engine_(engine) {}
WindowedRun::~WindowedRun() { Close(); }

void WindowedRun::UpdateScreen() {
    int w = 0, h = 0;
    window_.DrawableSize(w, h);
    ScreenState& s = engine_.screen();
    // A drawable size of 0 is stored as 1, so dividing by the screen's width or height stays
    // valid.
    s.width = std::max(1, w);
    s.height = std::max(1, h);
    // Both look up the display through the current GL context, so the window must be open for them
    // to find the right one.
    s.dpi = Platform::DisplayDpi();
    s.refreshRate = Platform::DisplayRefreshRate();
    // SDL's desktop full-screen value contains the SDL_WINDOW_FULLSCREEN bit, so this test catches
    // both kinds of full screen.
    s.fullScreen = (SDL_GetWindowFlags(window_.handle()) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool WindowedRun::Open(const WindowOptions& o, std::string& error) {
    options_ = o;
    if (!window_.Open(o, error)) return false;
    Renderer* r = engine_.GetSubsystem<Renderer>();
    if (!r) {
        r = engine_.AddSubsystem<Renderer>();
        rendererAdded_ = true;
    }
    // Needs the context that window_.Open has just made current. On failure the window is closed
    // here, so a later WindowedRun::Close returns at once.
    if (!r->InitGL()) {
        error = "the renderer cannot start (see the shader error above)";
        window_.Close();
        return false;
    }
    r->SetRenderScale(o.renderScale);
    quality_ = AutoQuality(AutoQualityOptions{});
    input_ = std::make_unique<InputDevices>();
    AppState& app = engine_.app();
    // From here Platform::OpenURL really opens links instead of just logging them; Close sets the
    // flag back.
    app.headless = false;
    app.platform = SDL_GetPlatform();
    UpdateScreen();
    if (o.audio) audioOpened_ = AudioSystem::Get().OpenDevice();
    Log::Infof("Window {}x{} on {} ({} Hz, {:.0f} dpi)", engine_.screen().width, engine_.screen().height, app.platform,
               engine_.screen().refreshRate, engine_.screen().dpi);
    quit_ = false;
    // An engine that has already stepped measures its first delta in this window from here, not
    // from 0.
    lastTick_ = hold_.Now();
    return true;
}

bool WindowedRun::Frame() {
    if (!window_.isOpen()) return false;
    const double start = hold_.Now();
    const int target = engine_.app().targetFrameRate;

    input_->BeginFrame(window_.handle());
    int dw = 0, dh = 0;
    window_.DrawableSize(dw, dh);
    const float scale = window_.PixelScale();
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        if (ev.type == SDL_QUIT) quit_ = true;
        // Events come between frames, so the engine hands the change on at once.
        if (const auto paused = PauseChangeOf(ev); paused && options_.focusPauses)
            engine_.SetApplicationPaused(*paused);
        if (ev.type == SDL_WINDOWEVENT &&
            (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || ev.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED)) {
            UpdateScreen();
            window_.DrawableSize(dw, dh);
        }
        input_->Handle(ev, Vec2(static_cast<float>(dw), static_cast<float>(dh)), scale);
    }

    double dt = options_.fixedDt;
    if (dt <= 0) {
        // A long stall (a dragged window, a breakpoint) must not come back as one huge step.
        dt = std::clamp(start - lastTick_, 0.0, 0.1);
        // The engine's first frame has no earlier one to measure from, so it gets the nominal
        // step: 1/30 s for a target of 30, 1/60 s when no target is set.
        if (engine_.time().frameCount == 0) dt = 1.0 / (target > 0 ? target : 60);
    }
    lastTick_ = start;
    engine_.Step(dt);

    // Read after the step, so a quit requested by the game during it still shows this frame and
    // then ends the loop.
    const bool ending = quit_ || engine_.app().quitRequested;
    // Closing early still leaves the screenshot that was asked for.
    if (ending && !options_.screenshot.empty() && capturePath_.empty() && !captureOk_)
        capturePath_ = options_.screenshot;
    // Has to happen before the swap, which leaves the back buffer's contents undefined. A missing
    // renderer, a failed read and a failed write all end in captureOk_ being false.
    if (!capturePath_.empty()) {
        std::vector<uint8_t> pixels;
        int w = 0, h = 0;
        Renderer* r = engine_.GetSubsystem<Renderer>();
        captureOk_ = r && r->ReadPixels(pixels, w, h) && WritePng(capturePath_, w, h, pixels.data());
        if (captureOk_)
            Log::Infof("Screenshot {} ({}x{})", capturePath_, w, h);
        else
            Log::Errorf("Screenshot {} could not be written", capturePath_);
        capturePath_.clear();
    }
    Renderer* renderer = engine_.GetSubsystem<Renderer>();
    const bool adapt = options_.autoQuality && options_.paced && target > 0 && renderer;
    // Timed up to the end of drawing, not through the swap, which may wait for the display.
    if (adapt) renderer->Finish();
    // Covers events, the engine step and any screenshot, but neither the swap nor the wait below.
    lastWork_ = hold_.Now() - start;
    window_.Swap();
    if (adapt) {
        const float before = renderer->renderScale();
        // At a target of 60 the budget is 16.7 ms, so with the default options a window whose
        // median work is above 15 ms lowers the scale by one step, for example from 1 to 0.875.
        renderer->SetRenderScale(quality_.Update(hold_.Now(), lastWork_, target));
        if (renderer->renderScale() != before)
            Log::Infof("Render scale {:.3f} to hold {} frames a second", renderer->renderScale(), target);
    }
    if (options_.paced) hold_.Wait(start, target);
    lastFrame_ = hold_.Now() - start;
    return !ending;
}

void WindowedRun::Close() {
    if (!window_.isOpen()) return;
    if (Renderer* r = engine_.GetSubsystem<Renderer>()) r->ShutdownGL();
    if (input_) input_->CloseAll();
    input_.reset();
    // Closes the device only if this run opened it, and only if the audio system still exists.
    if (audioOpened_)
        if (AudioSystem* a = AudioSystem::TryGet()) a->CloseDevice();
    audioOpened_ = false;
    window_.Close();
    engine_.app().headless = true;
}

int RunWindowed(Engine& engine, const WindowOptions& options) {
    WindowedRun run(engine);
    std::string error;
    if (!run.Open(options, error)) {
        Log::Errorf("No window: {}", error);
        return 1;
    }
    long n = 0;
    for (;;) {
        // With frames at 120, the pass that starts with n at 119 is the last. A negative count
        // never sets this, so only quitting ends the loop.
        const bool last = options.frames >= 0 && n + 1 >= options.frames;
        // Zero frames opens and closes the window without running a frame.
        if (options.frames == 0) break;
        if (last && !options.screenshot.empty()) run.CaptureNextFrame(options.screenshot);
        const bool go = run.Frame();
        ++n;
        if (!go || last) break;
    }
    // With zero frames no screenshot is expected, so its absence is not a failure.
    const bool shotWanted = !options.screenshot.empty() && (options.frames != 0);
    run.Close();
    // captureOk_ is untouched by Close, so the result can still be read here.
    return shotWanted && !run.lastCaptureOk() ? 1 : 0;
}

}  // namespace eng
