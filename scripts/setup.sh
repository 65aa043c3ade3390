#!/usr/bin/env bash
# Sets up a fresh Debian machine for Fizzlepop: installs the packages, configures and builds.
#   scripts/setup.sh [build-dir] [extra cmake arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libsqlite3-dev zlib1g-dev libcurl4-openssl-dev nettle-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev fonts-dejavu-core fonts-wqy-microhei xvfb
  clang libclang-rt-14-dev clang-format
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi

BUILD_DIR="${1:-build}"
shift || true
# CI sets FIZZLEPOP_WERROR=ON so that warnings fail the build.
cmake -S . -B "$BUILD_DIR" -G Ninja -DFIZZLEPOP_WERROR="${FIZZLEPOP_WERROR:-OFF}" "$@"
cmake --build "$BUILD_DIR" -j "$(nproc)"
