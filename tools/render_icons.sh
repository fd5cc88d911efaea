#!/usr/bin/env bash
# Renders the program's icon, assets/icons/velmora.svg, into the PNG sizes of the hicolor
# theme beside it (assets/icons/NxN/velmora.png). Run after changing the drawing; needs
# rsvg-convert (Debian package librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/../assets/icons"
for size in 16 22 24 32 48 64 128 256 512; do
  mkdir -p "${size}x${size}"
  rsvg-convert -w "$size" -h "$size" velmora.svg -o "${size}x${size}/velmora.png"
done
