#!/usr/bin/env bash
# End-to-end: the pointer steers the walker in a real X window (Xvfb), moved through the X
# server as a person's pointer arrives. A new game begun with a click low on the title menu
# looks level, and the first flick to the left after it turns the walker as far as the same
# travel moved slowly does; the pointer placed at heights 150, 300 and 450 pitches the view up,
# level and down; placed to the left and to the right it turns the walker each way; pushed
# right and then left three times by 500 pixels (more than the window is wide) it turns the
# walker on each time; placed in steps to the left side and back, then pushed left by 500
# pixels, it turns the walker as far as the first push left did; moved 200 pixels sideways in
# one jump, in 10-pixel steps 30 ms apart and in steps 80 ms apart it turns the walker as far
# each time; and back from the options by Resume Game (y 519) the view is level and faces as
# before.
# pointer_drive.sh takes the screenshots and quick saves, pointer_view.py judges them. On a
# failure it prints the record and the log and keeps the work folder with the shots. With the
# argument "wm" all of it under a window manager (evilwm) on a display larger than the window
# (1024x768), where the window stands away from the display's corner and in a frame.
# Usage: pointer_e2e.sh <program folder> [wm]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program_folder=$(cd "$1" && pwd)
manager=${2:-}
screen=800x600x24
[ -z "$manager" ] || screen=1024x768x24

source "$here/e2e_work.sh" orbitane-pointer

status=0
XVFB_SCREEN=$screen bash "$here/with_xvfb.sh" bash "$here/pointer_drive.sh" "$work/game" "$here" "$manager" ||
  status=$?
stop_viewer

record="$work/game/pointer.txt"
if failed=$(grep '^FAILED ' "$record" 2>/dev/null); then fail "the drive stopped: ${failed#FAILED }"; fi
[ "$status" -eq 0 ] || fail "the program ended with status $status"
python3 "$here/pointer_view.py" judge "$record" || fail "the view did not follow the pointer"
echo "e2e: the pointer pitched and turned the walker, turning never ran out and followed the travel, and the view came back level from the options"
