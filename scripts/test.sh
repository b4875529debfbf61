#!/usr/bin/env bash
# Sets up, builds (debug) and runs every test with CTest.
# With --asan it uses the address + undefined-behaviour sanitizer build instead.
# Then it runs each fuzz target briefly (the fuzz preset, built with clang).
# Where emscripten is installed it also builds the web version for its browser test.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=debug
if [ "${1:-}" = "--asan" ]; then preset=asan; fi
scripts/setup.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
# With Debian's emscripten installed (scripts/setup_web.sh) the web build is
# made too, so the browser test has a site to load; without it, it skips.
if [ "$preset" = debug ] && command -v emcc >/dev/null; then scripts/web.sh --build; fi
ctest --preset "$preset"
# Every fuzz target for a second from the shipped files (clang's own build);
# scripts/fuzz.sh SECONDS runs them for longer.
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"
cmake -DCUBEFLOOD_FUZZ_SECONDS=1 build/fuzz >/dev/null
ctest --preset fuzz
