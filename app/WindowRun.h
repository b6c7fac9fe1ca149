#pragma once
#include "app/Options.h"
#include "engine/platform/Window.h"

namespace app {

class Boot;

// Plays in a window until it is closed (or for --frames N, then --screenshot). In a browser
// it hands the frames to the page's animation loop and returns at once.
int RunWindow(const Options& options);

// The window the command line asked for.
eng::WindowOptions WindowOptionsFor(const Options& options);
// Opens the window, then boots the first scene. 0, or the exit code (1: no window, 2: no game).
int StartWindow(Boot& boot, eng::WindowedRun& run, const eng::WindowOptions& w);

}  // namespace app
