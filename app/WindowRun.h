#pragma once
#include "app/Options.h"

namespace app {
// Plays in a window until it is closed (or for --frames N, then --screenshot).
int RunWindow(const Options& options);
}  // namespace app
