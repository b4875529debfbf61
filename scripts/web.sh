#!/usr/bin/env bash
# Builds the game for the web into build/web/ (index.html and everything it
# loads) and serves that folder on 127.0.0.1.
#   scripts/web.sh [--build] [--port N]     --build: build only (default port 8080)
# The web's SDL2 and SQLite are built once, from Debian's source packages, into
# build/web-deps/ (libspng's and zlib's sources are unpacked there too); the
# textures and sounds come from the desktop generators (the debug preset's
# assets target).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

build_only=0
port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build_only=1 ;;
    --port) port="${2:?--port needs a number}"; shift ;;
    *) echo "usage: scripts/web.sh [--build] [--port N]" >&2; exit 2 ;;
  esac
  shift
done
case "$port" in ''|*[!0-9]*) echo "web: --port takes a number" >&2; exit 2 ;; esac

jobs=$(( $(nproc) < 6 ? $(nproc) : 6 ))
export NODE_PATH=/usr/share/nodejs
scripts/setup.sh
scripts/setup_web.sh

step() {  # step NAME COMMAND...: runs it and says how long it took
  local name=$1 start=$SECONDS
  shift
  "$@"
  echo "web: $name took $(( SECONDS - start )) s"
}

deps=$root/build/web-deps
mkdir -p "$deps/src"

fetch_source() {  # fetch_source PACKAGE DIR: Debian's source, with Debian's patches
  local package=$1 dir=$2
  [ -f "$dir/.unpacked" ] && return 0
  rm -rf "$dir"
  (cd "$deps/src" && apt-get source --download-only "$package" >/dev/null)
  local dsc
  dsc=$(ls "$deps/src/${package}"_*.dsc | sort -V | tail -n 1)
  dpkg-source --no-check -x "$dsc" "$dir" >/dev/null
  touch "$dir/.unpacked"
}

build_sdl2() {
  fetch_source libsdl2 "$deps/src/sdl2"
  # Static, no threads: the page runs one thread and no worker.
  emcmake cmake -S "$deps/src/sdl2" -B "$deps/sdl2-build" -DCMAKE_BUILD_TYPE=Release \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF -DSDL_TEST=OFF \
    -DCMAKE_INSTALL_PREFIX="$deps/sdl2" >"$deps/sdl2-configure.log"
  cmake --build "$deps/sdl2-build" -j "$jobs" >"$deps/sdl2-build.log"
  cmake --install "$deps/sdl2-build" >/dev/null
}

build_sqlite() {
  fetch_source sqlite3 "$deps/src/sqlite3"
  # The amalgamation is made by the source tree's own tcl scripts.
  rm -rf "$deps/sqlite-build"
  mkdir -p "$deps/sqlite-build" "$deps/sqlite"
  (cd "$deps/sqlite-build" && "$deps/src/sqlite3/configure" --disable-tcl >configure.log &&
    make sqlite3.c >make.log)
  cp "$deps/sqlite-build/sqlite3.c" "$deps/sqlite-build/sqlite3.h" "$deps/sqlite/"
}

[ -f "$deps/sdl2/lib/libSDL2.a" ] || step "SDL2 for the web" build_sdl2
[ -f "$deps/sqlite/sqlite3.c" ] || step "the SQLite amalgamation" build_sqlite
# The PNG reader and its inflate are compiled by the web build itself.
fetch_source libspng "$deps/src/libspng"
fetch_source zlib "$deps/src/zlib"

step "desktop assets and icons" bash -c "cmake --preset debug >/dev/null && cmake --build --preset debug --target assets web_icons -j $jobs >/dev/null"
step "the web configure" bash -c "cmake --preset web >/dev/null"
step "the web build" cmake --build --preset web -j "$jobs"

site=$root/build/web
for f in index.js index.wasm index.data; do
  echo "web: $f $(stat -c %s "$site/$f") bytes, $(stat -c %s "$site/$f.gz") gzipped (what the page fetches)"
done

[ $build_only -eq 1 ] && exit 0
echo "web: serving $site on http://127.0.0.1:$port/ (Ctrl-C stops)"
exec node tools/webserve/serve.mjs --dir "$site" --port "$port"
