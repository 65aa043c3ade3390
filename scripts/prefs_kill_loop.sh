#!/usr/bin/env bash
# Kills the game's store with SIGKILL again and again (during its first open and during play)
# and checks every acknowledged value after reopening. Run by hand, not in CI:
#   scripts/prefs_kill_loop.sh [trials] [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
trials="${1:-1000}"
build="${2:-build}"
cmake --build "$build" --target test_engine
FIZZLEPOP_RES="$PWD/LevelRes" FIZZLEPOP_KILL_TRIALS="$trials" \
  "$build/tests/test_engine" --gtest_also_run_disabled_tests --gtest_filter='PrefsKillLoop.*'
