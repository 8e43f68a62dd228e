#!/usr/bin/env bash
# Sets up the machine, builds the release program and starts the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh release
cd build/release/bin && exec ./orbitane "$@"
