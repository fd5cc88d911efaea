#!/usr/bin/env bash
# Regenerates the demo server tree under assets/servers/ (server lists, three servers with
# previews and catalogues, six games, a user game, the availability answer): the tree local
# mode reads and `velmora serve` serves by default.
#
# Needs: python3, ImageMagick (convert or magick), sox with libsox-fmt-all.
# Usage: tools/make_servers.sh [TREE]   (default: assets/servers)
set -euo pipefail

TOOLS=$(cd "$(dirname "$0")" && pwd)
ROOT=$(dirname "$TOOLS")
TREE=${1:-$ROOT/assets/servers}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
command -v sox >/dev/null || { echo "sox not found: apt-get install -y sox libsox-fmt-all" >&2; exit 1; }

# Only the servers are generated; Scripts/ holds hand-written receivers as well.
rm -rf "$TREE/Velmora/Servers"
PYTHONDONTWRITEBYTECODE=1 python3 "$TOOLS/gen/servers.py" "$TREE" "$WORK"
# Previews are cut from boards: draw the boards first (jobs are in dependency order).
bash "$TOOLS/render_jobs.sh" "$TREE/Velmora/Servers" "$WORK"

# Short media sounds, synthesised: NAME -> sox synth arguments.
declare -A SYNTH=(
  [ding]="0.5 sine 880 fade q 0.005 0.5 0.45"
  [whirl]="0.7 sine 300:1200 fade q 0.01 0.7 0.2 tremolo 12 40"
  [horn]="0.45 square 330 fade q 0.01 0.45 0.1 lowpass 1200"
  [wind]="0.8 pinknoise fade q 0.2 0.8 0.4 lowpass 900"
  [beep]="0.2 sine 1320 fade q 0.005 0.2 0.05"
  [splash]="0.4 whitenoise fade q 0.005 0.4 0.35 lowpass 2500 vol 0.5"
  [chime]="0.6 triangle 1568 fade q 0.005 0.6 0.55"
  [drum]="0.25 sine 120:45 fade q 0.002 0.25 0.2"
  [step]="0.12 brownnoise fade q 0.002 0.12 0.1"
)
while IFS= read -r rel; do
  [[ -z $rel ]] && continue
  name=$(basename "$rel" .wav)
  mkdir -p "$TREE/Velmora/Servers/$(dirname "$rel")"
  # shellcheck disable=SC2086
  sox -R -n -r 22050 -c 1 -b 16 "$TREE/Velmora/Servers/$rel" synth ${SYNTH[$name]} norm -3
done <"$WORK/sounds.tsv"
du -sh "$TREE" | sed 's/^/server tree size: /'
