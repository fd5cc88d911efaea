#!/usr/bin/env bash
# Installs what is missing, then configures and builds Velmora in the given build folder.
# Usage: scripts/build.sh [BUILD_DIR] [extra cmake args...]   (VELMORA_JOBS limits parallel jobs)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
BUILD_DIR="${1:-build}"
shift || true
cmake -S . -B "$BUILD_DIR" -G Ninja "$@" > /dev/null
cmake --build "$BUILD_DIR" -j "${VELMORA_JOBS:-$(nproc)}"
