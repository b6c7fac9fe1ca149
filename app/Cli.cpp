#include "app/Cli.h"

#include <cstdio>

namespace app {
int Main(int, char**) {
    std::puts("tansy");
    return 0;
}
}  // namespace app
