#!/usr/bin/env bash
# End-to-end: the renderer switched through the console in a real X window (Xvfb), without a
# window manager or, with the argument "wm", under one (evilwm): after the switch the title
# menu draws and answers a click, a game in play goes on drawing, and a name that does not load
# leaves the window's own painting and a console that still answers. switch_drive.sh takes the
# steps; on a failure the record, the log and the pictures are kept.
# Usage: switch_e2e.sh <program folder> [wm]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program_folder=$(cd "$1" && pwd)
manager=${2:-}

source "$here/e2e_work.sh" orbitane-switch

status=0
bash "$here/with_xvfb.sh" bash "$here/switch_drive.sh" "$work/game" "$here" "$manager" || status=$?
stop_viewer

record="$work/game/switch.txt"
if failed=$(grep '^FAILED ' "$record" 2>/dev/null); then fail "the step '${failed#FAILED }' was not reached"; fi
[ "$status" -eq 0 ] || fail "the program ended with status $status"
for step in menu_switched options_switched world_switched walked_switched bare_console world_back; do
  grep -q "^$step " "$record" || fail "the drive has no step '$step'"
done
# The switch gave the old renderer's buffers back before it stopped, and the failed name was told.
if grep -q "were not released" "$work/log.txt"; then fail "a renderer went with objects nobody gave back"; fi
grep -q "TarnixApp::SwitchRenderer refused .*nosuch" "$work/log.txt" || fail "the log does not tell of the name that did not load"
echo "e2e: the switched renderer drew the menu, which answered the click, and the game in play;" \
  "a name that did not load left the window's own painting and a console that answered"
