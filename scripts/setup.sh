#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test.
# Only what is missing is installed; run as root or through sudo.
set -euo pipefail

PACKAGES=(
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libpng-dev zlib1g-dev libgl-dev libegl-dev
  libgl1-mesa-dri libegl-mesa0 xvfb xauth libvorbis-dev libogg-dev vorbis-tools fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev libxml2-dev clang libclang-rt-14-dev ninja-build cmake g++ pkg-config
  python3 xdotool x11-utils
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
$SUDO apt-get update -q
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
