#!/usr/bin/env bash
# Runs inside the X server: starts the program, goes to the title menu, takes its picture,
# switches to full screen with Alt+Enter (the picture must fill the display), back with
# Alt+Enter (the picture must be the one before), and clicks OPTIONS, which must open the
# options screen: the pointer is still mapped onto the screen. There Alt+Enter goes to full
# screen again, and one click on the options' Fullscreen box, which shows the mode Alt+Enter
# chose, brings the window back where it was. A manager must still run and frame the window
# then. The steps reached go to
# fullscreen.txt (window_drive.sh). With the argument "wm" a window manager runs first; with
# "slow_wm" it also stands still through each switch until the program has handled it and
# taken a screenshot, and only then answers, as a manager on a busy machine does.
# Usage: fullscreen_drive.sh <program folder> <checkers' folder> [wm|slow_wm]
set -u
cd "$1"
checks=$2
manager=${3:-}
record=fullscreen.txt
. "$checks/fullscreen_steps.sh"
# Away from the buttons, whose captions glow while the pointer rests on them.
rest_pointer() { xdotool mousemove --window "$window" 700 150; }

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
  reach options none options menu || return
  local windowed
  windowed=$(window_geometry)
  rest_pointer
  reach options_before none options menu || return
  before=$shot
  switch_screen
  # shellcheck disable=SC2086
  reach_view options_full fills $display_size || return
  # The Fullscreen box's row (60, 156, 412 x 32 on the 800 x 600 screen), where the window
  # now stretches that screen over the display.
  click_at $((456 * ${display_size% *} / 800)) $((172 * ${display_size#* } / 600))
  at_geometry options_box_back "$windowed" || return
  # What was tested is the manager's handling: it must have been there all along.
  if [ -n "$manager" ] && ! { manager_runs && manager_frames_window; }; then
    echo "FAILED window_manager_gone none" >> "$record"
    return 1
  fi
}
fullscreen_road

quit_program
