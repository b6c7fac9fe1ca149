#!/bin/sh
# Configures and builds into build/ (or $TANSY_BUILD_DIR). Extra arguments go to CMake's configure step.
set -eu
cd "$(dirname "$0")/.."
BUILD="${TANSY_BUILD_DIR:-build}"
JOBS="${TANSY_JOBS:-$(nproc 2>/dev/null || echo 2)}"
cmake -S . -B "$BUILD" -G Ninja "$@" >/dev/null
cmake --build "$BUILD" -j "$JOBS"
