#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the game and the tests need.
# As root it runs apt-get itself; otherwise it prints the line to run and stops.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git python3
  libsdl2-dev libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri libgbm1
  libopenal-dev libopenal1
  libglm-dev libstb-dev libspng-dev nlohmann-json3-dev libsqlite3-dev libvorbis-dev
  fonts-dejavu-core
  googletest libgtest-dev libgmock-dev libbenchmark-dev libtweeny-dev
  clang-14 libclang-rt-14-dev clang-tidy-14 clang-format-14 strace
  xvfb
  default-jdk-headless
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
else
  echo "setup: these packages are missing; run:"
  echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}"
  exit 1
fi
