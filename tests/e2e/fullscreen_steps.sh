# Sourced by the full-screen drives (fullscreen_drive.sh, fullscreen_play_drive.sh) in the
# program folder, with `checks`, `manager` (empty, "wm" or "slow_wm") and `record` set: the
# window manager asked for and the program started (window_drive.sh), and the steps that take
# the window to full screen and back and judge its picture and geometry (fullscreen_view.py).
. "$checks/window_drive.sh"
# A manager left stopped would outlive its X server.
trap '[ -z "$manager_pid" ] || kill -CONT "$manager_pid" 2>/dev/null' EXIT
if [ -n "$manager" ]; then start_manager || exit 1; fi
start_program || { echo "FAILED start none" >> "$record"; exit 1; }

view() { python3 "$checks/fullscreen_view.py" "$@" >/dev/null 2>&1; }
display_size=$(xdpyinfo | sed -n 's/^ *dimensions: *\([0-9]*\)x\([0-9]*\) pixels.*/\1 \2/p')

# Alt+Enter. A slow manager answers the window's new geometry only once the program has
# handled the switch: the screenshot comes after the switch's own messages.
switch_screen() {
  [ "$manager" = slow_wm ] && kill -STOP "$manager_pid"
  press alt+Return
  [ "$manager" = slow_wm ] && { shoot >/dev/null; kill -CONT "$manager_pid"; }
  return 0
}

# at_geometry <step> <x y w h>: the window's client stands there, once the manager got to it.
at_geometry() {
  local step=$1 wanted=$2 now=""
  until hung; do
    now=$(window_geometry)
    [ "$now" = "$wanted" ] && { echo "$step $now" >> "$record"; return 0; }
    sleep 0.2
  done
  echo "FAILED $step at_$(echo "$now" | tr ' ' _)" >> "$record"
  return 1
}

# reach_view <step> <check> [arguments after the two shots]: screenshots until
# fullscreen_view.py's check accepts one, compared with the shot `before` names.
reach_view() {
  local step=$1 what=$2
  shift 2
  until hung; do
    shot=$(shoot)
    if [ -n "$shot" ] && view "$what" "$shot" "$before" "$@"; then echo "$step $shot" >> "$record"; return 0; fi
    sleep 0.3
  done
  echo "FAILED $step ${shot:-none}" >> "$record"
  return 1
}
