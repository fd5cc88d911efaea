#!/usr/bin/env bash
# Contact sheet of the sample boards and previews.
# Usage: make_contact_sheet.sh RESOURCES_DIR OUT.png
set -euo pipefail

RES=${1:?resource folder}
OUT=${2:?output picture}
source "$(dirname "$0")/im.sh"
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

tiles=()
for dir in "$RES"/*/; do
  gid=$(basename "$dir")
  [[ -f $dir/game_xml_en.xml && -f $dir/game_sprite.jpg ]] || continue
  name=$(sed -n 's:.*<gamename>\(.*\)</gamename>.*:\1:p' "$dir/game_xml_en.xml" | head -1)
  height=$(sed -n 's:.*<height>\([0-9]*\)</height>.*:\1:p' "$dir/game_xml_en.xml" | head -1)
  board=("$dir/game_sprite.jpg")
  if [[ -n $height && $height != 0 ]]; then
    # the board picture is the bottom $height rows of its image
    board+=(-gravity south -crop "2048x${height}+0+0" +repage -gravity northwest)
  fi
  "$IM" "${board[@]}" -resize 640x480 -background '#ffffff' -gravity center -extent 640x480 \
    -set label "$gid  $name — board" "$TMP/${gid}_a.png"
  "$IM" "$dir/game_preview.jpg" -resize 640x480 -background '#ffffff' -gravity center -extent 640x480 \
    -set label "$gid — preview" "$TMP/${gid}_b.png"
  tiles+=("$TMP/${gid}_a.png" "$TMP/${gid}_b.png")
done
((${#tiles[@]})) || { echo "no games found under $RES" >&2; exit 1; }
mkdir -p "$(dirname "$OUT")"
"${MONTAGE[@]}" "${tiles[@]}" -font DejaVu-Sans -pointsize 20 -tile 2x -geometry +12+12 \
  -background '#f4f1ea' "$OUT"
"$IM" "$OUT" -strip -define png:compression-level=9 "$OUT"
echo "contact sheet: $OUT"
