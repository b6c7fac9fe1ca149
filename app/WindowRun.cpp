/*
 * Turns the command line's options into window settings, opens the window, boots the game in it
 * and, outside the browser, runs the frame loop. The browser build shares the first two steps but
 * has its own RunWindow, so the loop here is compiled out there. A failure at any step is printed
 * to stderr and becomes the exit code.
 */
#include "app/WindowRun.h"

#include <cstdio>

#include "app/Boot.h"
#include "engine/platform/Window.h"

namespace app {

eng::WindowOptions WindowOptionsFor(const Options& options) {
    eng::WindowOptions w;
    w.title = kGameTitle;
    w.width = options.width;
    w.height = options.height;
    w.fullScreen = options.fullscreen;
    w.frames = options.frames;
    w.screenshot = options.screenshot;
    // A screenshot shows the picture at full quality, not what this machine's load allowed.
    w.renderScale = options.renderScale > 0 ? static_cast<float>(options.renderScale) : 1.f;
    // A scale given on the command line stays fixed: 0.5 renders at 0.5 with this off, while 0
    // renders at 1 with it on, unless a screenshot is wanted.
    w.autoQuality = options.renderScale <= 0 && options.screenshot.empty();
    return w;
}

int StartWindow(Boot& boot, eng::WindowedRun& run, const eng::WindowOptions& w) {
    std::string err;
    // The window comes first, so screen metrics are real when the first scene wakes.
    if (!run.Open(w, err)) {
        std::fprintf(stderr, "tansy: %s\n", err.c_str());
        return 1;
    }
    err = boot.Start();
    if (!err.empty()) {
        std::fprintf(stderr, "tansy: %s\n", err.c_str());
        run.Close();
        return 2;
    }
    return 0;
}

#ifndef __EMSCRIPTEN__
int RunWindow(const Options& options) {
    Boot boot(options);
    const eng::WindowOptions w = WindowOptionsFor(options);
    // Declared after boot, so it is destroyed first, while the engine it was given still exists.
    eng::WindowedRun run(boot.engine());
    if (const int failed = StartWindow(boot, run, w)) return failed;
    int code = 0;
    for (long frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
        // Asked for before the frame is drawn: with 10 frames, at index 9, the last.
        if (!options.screenshot.empty() && frame == options.frames - 1) run.CaptureNextFrame(options.screenshot);
        if (!run.Frame()) break;
        if (const std::string failure = boot.RunError(); !failure.empty()) {
            std::fprintf(stderr, "tansy: %s\n", failure.c_str());
            code = 1;
            break;
        }
    }
    // Skipped after a game error, which has already set the code.
    if (!options.screenshot.empty() && code == 0 && !run.lastCaptureOk()) {
        std::fprintf(stderr, "tansy: could not write the screenshot %s\n", options.screenshot.c_str());
        code = 1;
    }
    run.Close();
    return code;
}
#endif

}  // namespace app
