#!/usr/bin/env bash
# Builds what is needed and runs every test. Every option the build depends on is stated here,
# so a build folder configured by another script still builds and runs every test.
# Usage: scripts/test.sh            plain build in build/
#        scripts/test.sh --sanitize AddressSanitizer + UndefinedBehaviorSanitizer in build-asan/
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--sanitize" ]; then
  bash scripts/build.sh build-asan -DVELMORA_SANITIZE=ON -DVELMORA_TESTS=ON -DVELMORA_BENCH=OFF \
    -DCMAKE_BUILD_TYPE=Debug
  # Leaks are errors; those inside outside libraries are suppressed by name.
  export ASAN_OPTIONS=detect_leaks=1
  export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
  export UBSAN_OPTIONS=print_stacktrace=1
  ctest --test-dir build-asan --output-on-failure --no-tests=error -j "$(nproc)"
else
  bash scripts/build.sh build -DVELMORA_SANITIZE=OFF -DVELMORA_TESTS=ON -DVELMORA_BENCH=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo
  ctest --test-dir build --output-on-failure --no-tests=error -j "$(nproc)"
fi
