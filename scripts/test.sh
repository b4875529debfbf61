#!/usr/bin/env bash
# Sets up, builds (debug) and runs every test with CTest.
# With --asan it uses the address + undefined-behaviour sanitizer build instead.
# Then it runs each fuzz target briefly (the fuzz preset, built with clang).
set -euo pipefail
cd "$(dirname "$0")/.."
preset=debug
if [ "${1:-}" = "--asan" ]; then preset=asan; fi
scripts/setup.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset"
# Every fuzz target for a second from the shipped files (clang's own build);
# scripts/fuzz.sh SECONDS runs them for longer.
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"
cmake -DCUBEFLOOD_FUZZ_SECONDS=1 build/fuzz >/dev/null
ctest --preset fuzz
