#!/usr/bin/env bash
# Sets up a fresh Debian machine for Fizzlepop: installs the packages, configures and builds.
#   scripts/setup.sh [build-dir] [extra cmake arguments...]
# Builds on every core, or on CMAKE_BUILD_PARALLEL_LEVEL of them when that is set.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libsqlite3-dev zlib1g-dev libcurl4-openssl-dev nettle-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev fonts-dejavu-core fonts-wqy-microhei xvfb
  clang libclang-rt-14-dev lld llvm clang-format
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

# The game builds with clang 14 and lld (link-time optimisation and the profile likewise), which
# plays whole levels some 3 to 5 % faster than GCC 12's build; CC=gcc CXX=g++ builds with GCC.
export CC="${CC:-clang}" CXX="${CXX:-clang++}"

BUILD_DIR="${1:-build}"
shift || true
JOBS="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
# CI sets FIZZLEPOP_WERROR=ON so that warnings fail the build.
configure() {
  cmake -S . -B "$BUILD_DIR" -G Ninja -DFIZZLEPOP_WERROR="${FIZZLEPOP_WERROR:-OFF}" "$@"
}

# An optimised build is built with profile feedback (FIZZLEPOP_PGO, CMakeLists.txt): first the
# game program instrumented, which plays every recorded level and seed headless to its end
# (tests/fixtures/game_records.txt), then everything with the counts it left in
# $BUILD_DIR/profile/ (with clang one raw file a run, merged into merged.profdata). Other
# builds are built once, as configured.
configure "$@" -DFIZZLEPOP_PGO_STAGE=generate
if grep -q '^FIZZLEPOP_PGO_APPLIES:INTERNAL=generate$' "$BUILD_DIR/CMakeCache.txt"; then
  cmake --build "$BUILD_DIR" -j "$JOBS" --target fizzlepop
  rm -rf "$BUILD_DIR/profile"
  mkdir -p "$BUILD_DIR/profile"
  # clang's runs write a file each: runs merging into one file at once spoil its counts.
  export LLVM_PROFILE_FILE="$PWD/$BUILD_DIR/profile/%p.profraw"
  [[ "$BUILD_DIR" = /* ]] && LLVM_PROFILE_FILE="$BUILD_DIR/profile/%p.profraw"
  echo "Training the profile: every recorded level played by $BUILD_DIR/app/fizzlepop"
  grep -v '^#' tests/fixtures/game_records.txt | cut -d' ' -f1,2 |
    xargs -P "$JOBS" -L 1 sh -c '"$1" --headless --level "$2" --seed "$3" --quiet >/dev/null ||
      { echo "training: level $2 seed $3 failed" >&2; exit 255; }' sh "$BUILD_DIR/app/fizzlepop"
  unset LLVM_PROFILE_FILE
  if grep -q '^FIZZLEPOP_PGO_COMPILER:INTERNAL=Clang$' "$BUILD_DIR/CMakeCache.txt"; then
    llvm-profdata merge -o "$BUILD_DIR/profile/merged.profdata" "$BUILD_DIR"/profile/*.profraw
  fi
  touch "$BUILD_DIR/profile/trained"
fi
configure "$@" -DFIZZLEPOP_PGO_STAGE=use
cmake --build "$BUILD_DIR" -j "$JOBS"
