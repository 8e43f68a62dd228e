#!/usr/bin/env bash
# Runs inside the X server: starts the program, goes to the title menu, takes its picture,
# switches to full screen with Alt+Enter (the picture must fill the display), back with
# Alt+Enter (the picture must be the one before), and clicks OPTIONS, which must open the
# options screen: the pointer is still mapped onto the screen. The steps reached go to
# fullscreen.txt (window_drive.sh). With the argument "wm" a window manager runs first; with
# "slow_wm" it also stands still through each switch until the program has handled it and
# taken a screenshot, and only then answers, as a manager on a busy machine does.
# Usage: fullscreen_drive.sh <program folder> <checkers' folder> [wm|slow_wm]
set -u
cd "$1"
checks=$2
manager=${3:-}
record=fullscreen.txt
. "$checks/window_drive.sh"
manager_pid=""
# A manager left stopped would outlive its X server.
trap '[ -z "$manager_pid" ] || kill -CONT "$manager_pid" 2>/dev/null' EXIT
if [ -n "$manager" ]; then
  until xdpyinfo >/dev/null 2>&1; do hung && { echo "FAILED x_server none" >> "$record"; exit 1; }; sleep 0.2; done
  # The window manager has taken the screen once it names itself on the root window. One that
  # ended before it did (a server still settling on a busy machine) is started again; what it
  # says stays in evilwm.log beside the record.
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    hung && { echo "FAILED window_manager none" >> "$record"; exit 1; }
    if [ -z "$manager_pid" ] || ! kill -0 "$manager_pid" 2>/dev/null; then
      evilwm -fn fixed >>evilwm.log 2>&1 &
      manager_pid=$!
    fi
    sleep 0.2
  done
fi
start_program || { echo "FAILED start none" >> "$record"; exit 1; }

view() { python3 "$checks/fullscreen_view.py" "$@" >/dev/null 2>&1; }
display_size=$(xdpyinfo | sed -n 's/^ *dimensions: *\([0-9]*\)x\([0-9]*\) pixels.*/\1 \2/p')
# Away from the buttons, whose captions glow while the pointer rests on them.
rest_pointer() { xdotool mousemove --window "$window" 700 150; }

# reach_view <step> <check> [arguments after the two shots]: screenshots until
# fullscreen_view.py's check accepts one, compared with the menu's shot before the switch.
reach_view() {
  step=$1
  local what=$2
  shift 2
  until hung; do
    shot=$(shoot)
    if [ -n "$shot" ] && view "$what" "$shot" "$before" "$@"; then echo "$step $shot" >> "$record"; return 0; fi
    sleep 0.3
  done
  echo "FAILED $step ${shot:-none}" >> "$record"
  return 1
}

# Alt+Enter. A slow manager answers the window's new geometry only once the program has
# handled the switch: the screenshot comes after the switch's own messages.
switch_screen() {
  [ "$manager" = slow_wm ] && kill -STOP "$manager_pid"
  press alt+Return
  [ "$manager" = slow_wm ] && { shoot >/dev/null; kill -CONT "$manager_pid"; }
  return 0
}

fullscreen_road() {
  reach splash none splash || return
  press space
  reach menu again_space menu || return
  rest_pointer
  reach menu_before none menu || return
  before=$shot
  switch_screen
  # shellcheck disable=SC2086  # the display's width and height, two words
  reach_view full_screen fills $display_size || return
  switch_screen
  reach_view windowed same || return
  click_at 200 497  # OPTIONS
  reach options none options menu
}
fullscreen_road

quit_program
