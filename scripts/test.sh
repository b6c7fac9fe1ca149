#!/bin/sh
# Sets up, builds and runs every test through CTest. Rendering tests need a display: without
# one, the whole run goes under a virtual X server (xvfb-run) with Mesa's software renderer.
# TANSY_SANITIZE=1 builds into build-asan with AddressSanitizer and UBSan.
set -eu
cd "$(dirname "$0")/.."
./scripts/setup.sh
if [ "${TANSY_SANITIZE:-0}" = "1" ]; then
  export TANSY_BUILD_DIR=build-asan
  export LSAN_OPTIONS="suppressions=$(pwd)/scripts/lsan.supp:print_suppressions=0"
  ./scripts/build.sh -DTANSY_WERROR=ON -DTANSY_ASSERTS=ON -DTANSY_SANITIZE=ON -DTANSY_BENCH=OFF
else
  # Tests build apart from the game: no benchmarks, lighter optimisation and no debug info,
  # so a fresh two-core machine gets through the build quickly.
  export TANSY_BUILD_DIR="${TANSY_BUILD_DIR:-build-test}"
  ./scripts/build.sh -DTANSY_WERROR=ON -DTANSY_ASSERTS=ON -DTANSY_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -DNDEBUG"
fi
BUILD="$TANSY_BUILD_DIR"
JOBS="${TANSY_JOBS:-$(nproc 2>/dev/null || echo 2)}"
export LIBGL_ALWAYS_SOFTWARE=1
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x720x24" ctest --test-dir "$BUILD" --output-on-failure -j "$JOBS"
fi
exec ctest --test-dir "$BUILD" --output-on-failure -j "$JOBS"
