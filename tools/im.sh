# Finds a real ImageMagick (a stand-in "convert" may shadow it on PATH) and
# sets IM (convert-style command) and MONTAGE.
IM=""
for c in magick /usr/bin/convert convert; do
  if command -v "$c" >/dev/null 2>&1 && "$c" -version 2>/dev/null | grep -q ImageMagick; then
    IM=$(command -v "$c")
    break
  fi
done
if [[ -z $IM ]]; then
  echo "ImageMagick not found: apt-get install -y imagemagick" >&2
  exit 1
fi
if [[ $(basename "$IM") == magick ]]; then
  MONTAGE=("$IM" montage)
else
  MONTAGE=("$(dirname "$IM")/montage")
fi
export IM
