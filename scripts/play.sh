#!/bin/sh
# Sets up, builds and starts the game in a window. Arguments go to the game (see --help).
set -eu
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/build.sh
exec ./build/tansy "$@"
