#!/bin/sh
# Sets up, builds and runs every test through CTest. Rendering tests need a display: without
# one, the whole run goes under a virtual X server (xvfb-run) with Mesa's software renderer.
# TANSY_SANITIZE=1 builds into build-asan with AddressSanitizer and UBSan.
set -eu
cd "$(dirname "$0")/.."
./scripts/setup.sh
if [ "${TANSY_SANITIZE:-0}" = "1" ]; then
  export TANSY_BUILD_DIR=build-asan
  ./scripts/build.sh -DTANSY_SANITIZE=ON -DTANSY_BENCH=OFF
else
  ./scripts/build.sh
fi
BUILD="${TANSY_BUILD_DIR:-build}"
JOBS="${TANSY_JOBS:-$(nproc 2>/dev/null || echo 2)}"
export LIBGL_ALWAYS_SOFTWARE=1
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x720x24" ctest --test-dir "$BUILD" --output-on-failure -j "$JOBS"
fi
exec ctest --test-dir "$BUILD" --output-on-failure -j "$JOBS"
