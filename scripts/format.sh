#!/usr/bin/env bash
# Formats the C++ sources with the project's .clang-format: tracked *.cpp and *.h files only
# (never Markdown, CMake or scripts).
#   scripts/format.sh           rewrite them in place
#   scripts/format.sh --check   list the files that are not formatted, exit 1 if any
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
if [ "${1:-}" = "--check" ]; then
  status=0
  for f in "${files[@]}"; do
    if ! clang-format --dry-run --Werror "$f" >/dev/null 2>&1; then
      echo "$f"
      status=1
    fi
  done
  exit $status
fi
clang-format -i "${files[@]}"
