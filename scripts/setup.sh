#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test.
# Only what is missing is installed; run as root or through sudo.
set -euo pipefail

PACKAGES=(
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libpng-dev zlib1g-dev libgl-dev libegl-dev
  libgl1-mesa-dri libegl-mesa0 xvfb xauth libvorbis-dev libogg-dev vorbis-tools fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev libxml2-dev clang libclang-rt-14-dev ninja-build cmake g++ pkg-config
  python3 xdotool x11-utils x11-apps evilwm xfonts-base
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
# On a shared machine another package manager may hold the locks for a while (an unattended
# upgrade, another build's setup): wait for them rather than fail at once. apt-get waits for
# dpkg's lock by itself (DPkg::Lock::Timeout); the lists' lock of "update" is waited for here.
lock_seconds=${SETUP_LOCK_SECONDS:-1800}
apt_get() {
  local waited=0 log
  log=$(mktemp)
  while true; do
    local status=0
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout="$lock_seconds" "$@" 2>"$log" || status=$?
    cat "$log" >&2
    if [ "$status" -eq 0 ]; then
      rm -f "$log"
      return 0
    fi
    if ! grep -q "Could not get lock" "$log" || [ "$waited" -ge "$lock_seconds" ]; then
      rm -f "$log"
      return 1
    fi
    echo "setup: another package manager holds the lock; waiting"
    sleep "${SETUP_LOCK_POLL:-10}"
    waited=$((waited + ${SETUP_LOCK_POLL:-10}))
  done
}
apt_get update -q
apt_get install -y -q --no-install-recommends "${missing[@]}"
