#!/bin/sh
# Builds the game for a browser (scripts/web.sh) and plays it in headless Chromium with touches:
# tests/web/web.test.js, through node's test runner. Installs playwright-core (npm) once into
# the web cache. The screenshot goes to docs/web-chapter1.png.
set -eu
cd "$(dirname "$0")/.."
CACHE="${TANSY_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tansy-web}"
NPM="$CACHE/npm"
PLAYWRIGHT_VERSION=1.66.1
# Builds first (a no-op but for a configure once the libraries are cached), so what is played
# is the tree as it is.
scripts/web.sh  # also installs the packages (apt-get update first)
# Debian's node comes without npm; a node from elsewhere may bring its own.
if ! command -v npm >/dev/null 2>&1; then
  if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
  $SUDO apt-get install -y -qq --no-install-recommends npm
fi
if [ ! -f "$NPM/node_modules/playwright-core/package.json" ] ||
  ! grep -q "\"version\": \"$PLAYWRIGHT_VERSION\"" "$NPM/node_modules/playwright-core/package.json"; then
  mkdir -p "$NPM"
  npm install --prefix "$NPM" --no-audit --no-fund --no-save "playwright-core@$PLAYWRIGHT_VERSION" >/dev/null
fi
export NODE_PATH="$NPM/node_modules"
exec node --test --test-reporter=spec tests/web/web.test.js
