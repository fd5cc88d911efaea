#!/usr/bin/env bash
# Installs the Debian 12 packages that building, testing and benchmarking Velmora need.
# Only missing packages are installed. Run as root (or with sudo available).
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libx11-dev fonts-dejavu-core
  libopenal-dev libsndfile1-dev libcurl4-openssl-dev libpugixml-dev nettle-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libcli11-dev libtomlplusplus-dev nlohmann-json3-dev libsqlite3-dev sqlite3 libasio-dev
  libjpeg62-turbo-dev libpng-dev libcairo2-dev
  libcpp-httplib-dev openssl ca-certificates
  nginx php-fpm php-sqlite3
  libxml2-utils
  mosquitto libmosquitto-dev
  imagemagick sox libsox-fmt-all
  xvfb xauth xdotool
  libspeechd-dev speech-dispatcher speech-dispatcher-espeak-ng
  desktop-file-utils appstream
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}" >&2
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
