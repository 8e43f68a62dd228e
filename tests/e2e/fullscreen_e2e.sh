#!/usr/bin/env bash
# End-to-end: full screen on and off with Alt+Enter on the title menu, in a real X window on a
# display larger than the window (Xvfb at 1024x768), without a window manager or, with the
# argument "wm", under one (evilwm), or with "slow_wm" under one that answers each switch only
# after the program has handled it. In full screen the picture fills the display, back in the
# window it is the picture from before the switch, a click on OPTIONS opens the options
# screen, and there, after Alt+Enter, one click on the Fullscreen box brings the window back
# where it was. fullscreen_drive.sh takes the steps; on a failure the record, the log and the shots
# are kept. Usage: fullscreen_e2e.sh <program folder> [wm|slow_wm]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program_folder=$(cd "$1" && pwd)
manager=${2:-}

source "$here/e2e_work.sh" orbitane-fullscreen

status=0
XVFB_SCREEN=1024x768x24 bash "$here/with_xvfb.sh" bash "$here/fullscreen_drive.sh" "$work/game" "$here" "$manager" ||
  status=$?
stop_viewer

record="$work/game/fullscreen.txt"
if failed=$(grep '^FAILED ' "$record" 2>/dev/null); then fail "the step '${failed#FAILED }' was not reached"; fi
[ "$status" -eq 0 ] || fail "the program ended with status $status"
echo "e2e: full screen filled the display, the window came back with its picture, OPTIONS answered the click, and the options' Fullscreen box brought the window back from full screen"
