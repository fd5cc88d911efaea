#!/usr/bin/env bash
# Regenerates the whole shipped sample collection under assets/Resources/
# (catalogue, three games, interface pictures, sound effects), the contact
# sheet in docs/screenshots/, and checks the result.
#
# Needs: python3, ImageMagick (convert or magick), sox with libsox-fmt-all.
# Usage: tools/make_collection.sh [PART ...]
#   parts: forest quiz space ui catalogue sounds sheet (default: all)
set -euo pipefail

TOOLS=$(cd "$(dirname "$0")" && pwd)
ROOT=$(dirname "$TOOLS")
RES=$ROOT/assets/Resources
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

parts=("$@")
if ((${#parts[@]} == 0)); then parts=(forest quiz space ui catalogue sounds sheet); fi
has() { local p; for p in "${parts[@]}"; do [[ $p == "$1" ]] && return 0; done; return 1; }

gen=()
for p in forest quiz space ui catalogue; do has $p && gen+=("$p"); done
if ((${#gen[@]})); then
  PYTHONDONTWRITEBYTECODE=1 python3 "$TOOLS/gen/main.py" "$RES" "$WORK" "${gen[@]}"
  bash "$TOOLS/render_jobs.sh" "$RES" "$WORK"
fi
if has sounds; then bash "$TOOLS/make_sounds.sh" "$RES"; fi
if has sheet; then bash "$TOOLS/make_contact_sheet.sh" "$RES" "$ROOT/docs/screenshots/contact_sheet.png"; fi

python3 "$TOOLS/check_collection.py" "$RES"
du -sh "$RES" | sed 's/^/collection size: /'
