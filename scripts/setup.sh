#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test, fuzz and run.
# Quick when everything is already there: it only calls apt when a package is missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6 qt6-qpa-plugins qt6-image-formats-plugins
  libgl-dev libxkbcommon-dev
  libjpeg62-turbo-dev libgif-dev zlib1g-dev libemf2svg-dev libuemf-dev libwmf-dev
  libheif-dev libheif-examples libexif-dev
  libzint-dev zbar-tools libzxing-dev
  fonts-liberation2 fonts-dejavu-core
  xvfb xauth x11-utils xdotool
  clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  poppler-utils
  glabels-data
  imagemagick
  libglib2.0-bin
  desktop-file-utils shared-mime-info appstream libxml2-utils man-db bash-completion dpkg-dev fakeroot file lintian
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
