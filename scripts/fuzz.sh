#!/usr/bin/env bash
# Builds the fuzz preset (clang, libFuzzer, address + UB sanitizers) and runs
# every fuzz target for the given number of seconds (default 60) from the seed
# corpus of the shipped files. New inputs go to build/fuzz/fuzz_corpus; a crash
# leaves its input in build/fuzz/fuzz_artifacts and fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
jobs="${FUZZ_JOBS:-2}"  # the machine is shared: a few cores at most
scripts/setup.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j 6
cmake -DCUBEFLOOD_FUZZ_SECONDS="$seconds" build/fuzz >/dev/null
ctest --preset fuzz -j "$jobs" --timeout $((seconds * 2 + 120))
