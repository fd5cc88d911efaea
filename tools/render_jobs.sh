#!/usr/bin/env bash
# Draws the pictures listed in WORK/jobs.tsv (written by gen/main.py) into
# the resource folder.  One line per picture, tab-separated:
#   out  size  base  layers  options  extent
# layers is a comma-separated list of MVG-file:blur pairs; each MVG file
# holds one self-contained drawing item per line.
set -euo pipefail

RES=${1:?resource folder}
WORK=${2:?work folder}
source "$(dirname "$0")/im.sh"

# Adds "-draw CHUNK" arguments to the array named by $1 for an MVG file,
# splitting at line boundaries so no single argument gets too long.
draw_args() {
  local -n acc=$1
  local file=$2 chunk="" line
  while IFS= read -r line || [[ -n $line ]]; do
    chunk+="$line"$'\n'
    if ((${#chunk} > 60000)); then
      acc+=(-draw "$chunk")
      chunk=""
    fi
  done <"$file"
  if [[ -n $chunk ]]; then acc+=(-draw "$chunk"); fi
}

count=0
while IFS=$'\t' read -r out size base layers options extent; do
  [[ -z $out ]] && continue
  args=()
  if [[ $base == file:* ]]; then
    source=${base#file:}
    src=${source%%|*}
    args+=("$RES/$src")
    if [[ $source == *"|crop:"* ]]; then
      args+=(-crop "${source##*|crop:}" +repage)
    fi
    args+=(-resize "$size!")
  else
    args+=(-size "$size" "$base")
  fi
  if [[ $layers != "-" ]]; then
    IFS=',' read -ra parts <<<"$layers"
    for part in "${parts[@]}"; do
      mvg=${part%:*}
      blur=${part##*:}
      if [[ $blur == 0 ]]; then
        draw_args args "$mvg"
      else
        args+=("(" -size "$size" xc:none)
        draw_args args "$mvg"
        args+=(-blur "0x$blur" ")" -composite)
      fi
    done
  fi
  if [[ $extent != "-" ]]; then
    args+=(-background "${extent#*:}" -gravity south -extent "${extent%%:*}" -gravity northwest)
  fi
  opts=()
  if [[ $options != "-" ]]; then read -ra opts <<<"$options"; fi
  mkdir -p "$(dirname "$RES/$out")"
  case $out in
    *.jpg) fmt=(-strip -sampling-factor 4:2:0 -interlace none) ;;
    *) fmt=(-strip) ;;
  esac
  "$IM" "${args[@]}" "${opts[@]}" "${fmt[@]}" "$RES/$out"
  count=$((count + 1))
done <"$WORK/jobs.tsv"
echo "drew $count pictures"
