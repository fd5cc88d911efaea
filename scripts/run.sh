#!/usr/bin/env bash
# Builds what is needed and runs Velmora. Arguments are passed to velmora.
# Every option the build depends on is stated here, so build/ serves run.sh and test.sh alike.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh build -DVELMORA_SANITIZE=OFF -DVELMORA_TESTS=ON -DVELMORA_BENCH=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >&2
exec ./build/velmora "$@"
