#!/usr/bin/env bash
# Installs what the web build and its browser test need, on top of setup.sh:
# Debian's emscripten, the tools that turn Debian source packages into the
# web's SDL2 and SQLite, Chromium for the browser test, a deb-src entry so
# `apt-get source` can fetch those sources, and the test's npm packages (from
# the committed package-lock.json).
# As root it runs apt-get itself; otherwise it prints the line to run and stops.
set -euo pipefail
cd "$(dirname "$0")/.."

# xvfb: the start-up probe's desktop window (bench/web_startup_probe.mjs).
packages=(emscripten dpkg-dev tcl xz-utils chromium nodejs xvfb)
src_list=/etc/apt/sources.list.d/cubeflood-deb-src.sources

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
# Any deb-src line for the main archive will do, ours or the machine's own.
has_src=0
if grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then has_src=1; fi

if [ ${#missing[@]} -gt 0 ] || [ $has_src -eq 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "setup_web: run as root, or run:"
    [ $has_src -eq 0 ] && echo "  add a deb-src entry for bookworm main (see $0)"
    [ ${#missing[@]} -gt 0 ] && echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}"
    exit 1
  fi
  if [ $has_src -eq 0 ]; then
    echo "setup_web: adding $src_list"
    cat >"$src_list" <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  if [ ${#missing[@]} -gt 0 ]; then
    echo "setup_web: installing ${missing[*]}"
    apt-get install -y --no-install-recommends "${missing[@]}"
  fi
fi

if ! command -v npm >/dev/null; then
  echo "setup_web: npm is missing (it comes with Node.js); install it and run again"
  exit 1
fi
# npm ci takes exactly what package-lock.json pins; the browser is Debian's,
# so puppeteer-core downloads none.
if [ ! -d node_modules/puppeteer-core ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  npm ci --no-audit --no-fund
fi
