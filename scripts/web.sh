#!/bin/sh
# Builds the game for a browser (WebAssembly, WebGL 2) into build-web/ (or $TANSY_WEB_BUILD).
#
#   scripts/web.sh                  # installs, builds the libraries once, builds the game
#   python3 -m http.server -d build-web 8080    # then open http://localhost:8080/
#
# Everything comes from Debian: the emscripten toolchain, and the sources of SDL2, Bullet and
# SQLite (apt-get source through a private deb-src list, so the machine's own lists stay as
# they are). Recast/Detour comes from ../shared/third-party (or $TANSY_RECAST_TARBALL). The
# libraries are built once into $TANSY_WEB_CACHE (~/.cache/tansy-web); later runs only build
# the game. The desktop build is not touched.
set -eu
cd "$(dirname "$0")/.."
SRC="$(pwd)"
CACHE="${TANSY_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tansy-web}"
BUILD="${TANSY_WEB_BUILD:-$SRC/build-web}"
JOBS="${TANSY_JOBS:-$(nproc 2>/dev/null || echo 2)}"
RECAST_TGZ="${TANSY_RECAST_TARBALL:-$SRC/../shared/third-party/recastnavigation-1.5.1-e75adf8.tar.gz}"
# A worktree sits a folder deeper than the main checkout.
[ -f "$RECAST_TGZ" ] || RECAST_TGZ="$SRC/../../shared/third-party/$(basename "$RECAST_TGZ")"
PREFIX="$CACHE/prefix"

# ---------------------------------------------------------------- packages
"$SRC/scripts/setup.sh" emscripten cmake ninja-build pkg-config dpkg-dev tcl make gcc xz-utils \
  nlohmann-json3-dev libglm-dev libstb-dev libfmt-dev fonts-dejavu-core chromium python3

# Debian's emscripten finds its JavaScript helpers in Debian's node folder, and ships its
# system libraries built (its cache is frozen).
export NODE_PATH=/usr/share/nodejs
mkdir -p "$CACHE/src" "$PREFIX/include"

# ---------------------------------------------------------------- sources
APT_DIR="$CACHE/apt"
fetch_sources() {
  mkdir -p "$APT_DIR/lists/partial" "$APT_DIR/parts"
  # deb-src twins of every configured deb entry (deb822 and one-line lists alike).
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && sed 's/^Types: *deb$/Types: deb-src/' "$f" >"$APT_DIR/parts/$(basename "$f")"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] && sed -n 's/^deb \(.*\)/deb-src \1/p' "$f" >"$APT_DIR/parts/$(basename "$f").list"
  done
  set -- -o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$APT_DIR/parts" \
    -o "Dir::State::Lists=$APT_DIR/lists" -o APT::Sandbox::User=root
  apt-get "$@" update -qq
  (cd "$CACHE/src" && apt-get "$@" source --download-only -qq libsdl2 bullet sqlite3)
}
if ! ls "$CACHE"/src/libsdl2_*.orig.tar.* "$CACHE"/src/bullet_*.orig.tar.* "$CACHE"/src/sqlite3_*.orig.tar.* \
  >/dev/null 2>&1; then
  fetch_sources
fi
unpack() {  # $1: source package name, prints the unpacked folder
  tarball=$(ls "$CACHE"/src/"$1"_*.orig.tar.* | grep -v -- '-www' | head -n1)
  top=$(tar tf "$tarball" | head -n1 | cut -d/ -f1)
  [ -d "$CACHE/src/$top" ] || tar xf "$tarball" -C "$CACHE/src"
  echo "$CACHE/src/$top"
}

# ---------------------------------------------------------------- libraries
cmake_lib() {  # $1: name, $2: source folder, then CMake options
  name=$1
  dir=$2
  shift 2
  [ -f "$PREFIX/.done-$name" ] && return 0
  echo "web: building $name"
  emcmake cmake -S "$dir" -B "$CACHE/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DBUILD_SHARED_LIBS=OFF "$@" >"$CACHE/build-$name.log" 2>&1
  cmake --build "$CACHE/build/$name" -j "$JOBS" >>"$CACHE/build-$name.log" 2>&1
  cmake --install "$CACHE/build/$name" >>"$CACHE/build-$name.log" 2>&1
  touch "$PREFIX/.done-$name"
}

# SDL's configure step is mostly slow checks, so it runs beside the other libraries.
cmake_lib sdl2 "$(unpack libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF \
  -DSDL_THREADS=OFF &
sdl_job=$!
cmake_lib bullet "$(unpack bullet)" -DBUILD_BULLET3=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
  -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DUSE_GLUT=OFF \
  -DINSTALL_LIBS=ON -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF
if [ ! -f "$PREFIX/.done-recast" ]; then
  # The tarball holds the sources alone; the headers go to one folder, as Debian lays them out.
  echo "web: building recast"
  R="$CACHE/src/recastnavigation-1.5.1-e75adf8"
  [ -d "$R" ] || tar xzf "$RECAST_TGZ" -C "$CACHE/src"
  mkdir -p "$PREFIX/include/recastnavigation" "$PREFIX/lib"
  for lib in Recast Detour DetourCrowd; do
    out="$CACHE/build/recast/$lib"
    mkdir -p "$out"
    cp "$R/$lib"/Include/*.h "$PREFIX/include/recastnavigation/"
    ls "$R/$lib"/Source/*.cpp | xargs -P "$JOBS" -I{} sh -c 'em++ -O2 -c "$1" -o "$2/$(basename "$1" .cpp).o" \
      -I"$3/Recast/Include" -I"$3/Detour/Include" -I"$3/DetourCrowd/Include"' _ {} "$out" "$R"
    emar rcs "$PREFIX/lib/lib$lib.a" "$out"/*.o
  done
  touch "$PREFIX/.done-recast"
fi
if [ ! -f "$PREFIX/.done-sqlite" ]; then
  # SQLite's build joins its sources into one file (with tclsh) on this machine first.
  echo "web: building sqlite"
  dir=$(unpack sqlite3)
  mkdir -p "$CACHE/build/sqlite" "$PREFIX/lib"
  (cd "$CACHE/build/sqlite" && "$dir/configure" >"$CACHE/build-sqlite.log" 2>&1 &&
    make sqlite3.c >>"$CACHE/build-sqlite.log" 2>&1)
  # No threads in the page, and no shared memory for the write-ahead log's index: under an
  # exclusive lock the log keeps that index in the heap.
  emcc -O2 -c "$CACHE/build/sqlite/sqlite3.c" -o "$CACHE/build/sqlite/sqlite3.o" -DSQLITE_THREADSAFE=0 \
    -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_LOCKING_MODE=1
  emar rcs "$PREFIX/lib/libsqlite3.a" "$CACHE/build/sqlite/sqlite3.o"
  cp "$CACHE/build/sqlite/sqlite3.h" "$PREFIX/include/"
  touch "$PREFIX/.done-sqlite"
fi
wait "$sdl_job" || {
  echo "web: SDL2 did not build (see $CACHE/build-sdl2.log)" >&2
  exit 1
}
# Header-only pieces come from Debian's packages, each folder alone (never all of /usr/include).
for d in nlohmann glm fmt stb; do
  [ -e "$PREFIX/include/$d" ] || cp -r "/usr/include/$d" "$PREFIX/include/$d"
done

# ---------------------------------------------------------------- the game
emcmake cmake -S "$SRC" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTANSY_BENCH=OFF \
  -DTANSY_WEB_PREFIX="$PREFIX" >"$CACHE/configure-game.log" 2>&1 || {
  cat "$CACHE/configure-game.log"
  exit 1
}
cmake --build "$BUILD" -j "$JOBS"
echo "web: built $BUILD/index.html"
