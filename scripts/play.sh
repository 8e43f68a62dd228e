#!/usr/bin/env bash
# Sets up the machine, builds the release program and starts the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh release
if [ -x build/release/bin/orbitane ]; then
  cd build/release/bin && exec ./orbitane "$@"
fi
echo "play: the program is built in build/release/bin once its entry point exists; nothing to start yet"
