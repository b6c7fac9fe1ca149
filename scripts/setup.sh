#!/bin/sh
# Installs every Debian package the build, the game and the tests need, or the packages named
# as arguments (the web build's own list). Safe to run again: what is installed is skipped.
set -eu
PKGS="${*:-build-essential cmake pkg-config git ca-certificates
libsdl2-dev libepoxy-dev libbullet-dev librecast-dev nlohmann-json3-dev libglm-dev
libsqlite3-dev libstb-dev libfmt-dev fonts-dejavu-core
libgtest-dev libgmock-dev googletest libbenchmark-dev
xvfb xauth libgl1-mesa-dri ninja-build clang-format}"
missing=""
for p in $PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -z "$missing" ]; then
  echo "setup: all packages present"
  exit 0
fi
echo "setup: installing$missing"
if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
# shellcheck disable=SC2086
$SUDO apt-get install -y -qq --no-install-recommends $missing
