#!/usr/bin/env bash
# Pictures of the start-up scene and the menu's panels in both languages, taken off-screen by
# the program itself (--scene, --click, --screenshot). Usage: tools/menu_screenshots.sh [OUTDIR]
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-docs/screenshots}"
bin="${VELMORA_BIN:-build/velmora}"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
mkdir -p "$out"
# From the catalogue: the first game, its information panel, play.
to_menu=(--scene 002_Select --after 1 --click button_013_ourCollection --click game_00
         --click button_004_setLoad)
for lang in en ru; do
  run() { "$bin" --lang "$lang" --data-dir "$data" --headless "$@" >/dev/null 2>&1; }
  run --scene 001_Loading --after 0.5 --screenshot "$out/startup_$lang.png"
  run "${to_menu[@]}" --screenshot "$out/menu_$lang.png"
  run "${to_menu[@]}" --click 041_StartPlayers --screenshot "$out/menu_seats_$lang.png"
  run "${to_menu[@]}" --click 035_optiontitle --screenshot "$out/menu_options_$lang.png"
  run "${to_menu[@]}" --click 035_optiontitle --click canvasOptions/helpButton \
    --screenshot "$out/menu_options_help_$lang.png"
  echo "$out: startup, menu, menu_seats, menu_options, menu_options_help ($lang)"
done
