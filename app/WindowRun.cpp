#include "app/WindowRun.h"

#include <cstdio>

namespace app {

int RunWindow(const Options&) {
    std::fprintf(stderr, "tansy: the window is not built into this version yet; use --headless\n");
    return 2;
}

}  // namespace app
