#!/usr/bin/env bash
# Sets up, builds (debug) and runs every test with CTest.
# With --asan it uses the address + undefined-behaviour sanitizer build instead.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=debug
if [ "${1:-}" = "--asan" ]; then preset=asan; fi
scripts/setup.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset"
