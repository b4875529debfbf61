#!/usr/bin/env bash
# Checks every C++ source's layout against .clang-format, then runs
# clang-tidy (the checks in .clang-tidy) over every engine and game source in
# the debug build's compile_commands.json, one file per core at a time; any
# finding fails. Builds the debug preset's configuration first if there is none.
set -euo pipefail
cd "$(dirname "$0")/.."
tidy=clang-tidy-14
runner=run-clang-tidy-14
format=clang-format-14
for tool in "$tidy" "$runner" "$format"; do
  command -v "$tool" >/dev/null || { echo "lint: $tool is missing; run scripts/setup.sh" >&2; exit 2; }
done
# `clang-format-14 -i FILE` puts a file right.
git ls-files '*.cpp' '*.h' | grep -E '^(engine|game|apps|tools|tests|bench|fuzz)/' |
  xargs "$format" --dry-run -Werror || { echo "lint: the files above are not laid out as .clang-format says" >&2; exit 1; }
if [ ! -f build/debug/compile_commands.json ]; then cmake --preset debug >/dev/null; fi
# Generated sources (the version header) must exist before clang-tidy reads them.
cmake --build --preset debug --target engine game -j "$(nproc)" >/dev/null
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
"$runner" -clang-tidy-binary "$tidy" -p build/debug -j "$(nproc)" -quiet \
  "$(pwd)/(engine|game)/.*\.cpp$" >"$log" 2>&1 || status=$?
# The runner's exit status does not always reflect warnings-as-errors: look too.
if [ "$status" -ne 0 ] || grep -qE '(warning|error): ' "$log"; then
  grep -E '(warning|error): ' "$log" | sed 's/\x1b\[[0-9;]*m//g' | sort -u >&2 || true
  echo "lint: clang-tidy found the problems above" >&2
  exit 1
fi
echo "lint: clean"
