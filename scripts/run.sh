#!/usr/bin/env bash
# Builds what is needed and runs Velmora. Arguments are passed to velmora.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh build -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF >&2
exec ./build/velmora "$@"
