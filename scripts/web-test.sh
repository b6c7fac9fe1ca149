#!/bin/sh
# Plays the browser build (scripts/web.sh makes it) in headless Chromium with touches:
# tests/web/web.test.js, through node's test runner. Installs playwright-core (npm) once into
# the web cache. The screenshot goes to docs/web-chapter1.png.
set -eu
cd "$(dirname "$0")/.."
CACHE="${TANSY_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tansy-web}"
NPM="$CACHE/npm"
PLAYWRIGHT_VERSION=1.66.1
if [ ! -f "$NPM/node_modules/playwright-core/package.json" ] ||
  ! grep -q "\"version\": \"$PLAYWRIGHT_VERSION\"" "$NPM/node_modules/playwright-core/package.json"; then
  mkdir -p "$NPM"
  npm install --prefix "$NPM" --no-audit --no-fund --no-save "playwright-core@$PLAYWRIGHT_VERSION" >/dev/null
fi
[ -f "${TANSY_WEB_BUILD:-build-web}/index.html" ] || scripts/web.sh
export NODE_PATH="$NPM/node_modules"
exec node --test --test-reporter=spec tests/web/web.test.js
