#!/usr/bin/env bash
# The layout check: every C++ file git tracks is laid out as .clang-format says. Lists the
# files that differ and fails when there are any; with --fix, lays them out in place.
#   scripts/format-check.sh [--fix]
# CLANG_FORMAT names the formatter (default clang-format-14, else clang-format): another
# major version lays some lines out differently.
set -euo pipefail
cd "$(dirname "$0")/.."

format="${CLANG_FORMAT:-}"
if [ -z "$format" ]; then
  if command -v clang-format-14 >/dev/null; then format=clang-format-14; else format=clang-format; fi
fi
if ! command -v "$format" >/dev/null; then
  echo "format check: $format not found (scripts/setup.sh installs it)" >&2
  exit 2
fi

mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 40 -P "$(nproc)" "$format" -i --style=file
  exit 0
fi
if [ $# -gt 0 ]; then
  echo "usage: scripts/format-check.sh [--fix]" >&2
  exit 2
fi

# One formatter per file, so that parallel runs never mix their lines; a file the formatter
# cannot read or parse is listed as well.
mapfile -t differ < <(printf '%s\0' "${files[@]}" | xargs -0 -n 1 -P "$(nproc)" sh -c \
  '"$0" --style=file --dry-run -Werror "$1" >/dev/null 2>&1 || echo "$1"' "$format" | sort)
if [ ${#differ[@]} -gt 0 ]; then
  echo "format check: ${#differ[@]} files differ from .clang-format ($("$format" --version)):"
  printf '  %s\n' "${differ[@]}"
  echo "lay them out with: scripts/format-check.sh --fix"
  exit 1
fi
echo "format check: ${#files[@]} files laid out as .clang-format says"
