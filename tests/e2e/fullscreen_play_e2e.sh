#!/usr/bin/env bash
# End-to-end: full screen in play, there and back twice with Alt+Enter, on foot and in the ship,
# in a real X window on a display larger than the window (Xvfb at 1024x768), without a window
# manager or, with the argument "wm", under one (evilwm), or with "slow_wm" under one that
# answers each switch only after the program has handled it. The program runs on, the window
# comes back where it was, full screen covers the display exactly, the view and the heading
# stay as they were and the pointer still steers; the X server refuses none of the program's
# requests (each refusal is a log line). fullscreen_play_drive.sh takes the steps; on a
# failure the record, the log and the shots are kept.
# Usage: fullscreen_play_e2e.sh <program folder> [wm|slow_wm]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program_folder=$(cd "$1" && pwd)
manager=${2:-}

source "$here/e2e_work.sh" orbitane-fullscreen-play

status=0
XVFB_SCREEN=1024x768x24 bash "$here/with_xvfb.sh" bash "$here/fullscreen_play_drive.sh" "$work/game" "$here" "$manager" ||
  status=$?
stop_viewer

record="$work/game/fullscreen_play.txt"
if failed=$(grep '^FAILED ' "$record" 2>/dev/null); then fail "the step '${failed#FAILED }' was not reached"; fi
[ "$status" -eq 0 ] || fail "the program ended with status $status"
if refused=$(grep 'OnXError' "$work/log.txt"); then fail "the X server refused a request: $refused"; fi
echo "e2e: in play on foot and in the ship, full screen covered the display and the window came back where it was, with the view, the heading and the pointer's steering as before"
