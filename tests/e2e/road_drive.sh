#!/usr/bin/env bash
# Runs inside the X server: starts the program in its folder and walks the player's road with
# xdotool, one step after the other. Each step shoots (F3) until a checker accepts the shot;
# road.txt gets "<step> <shot>" for each step reached and, when the hang guard ends the road,
# "FAILED <step> <shot>" for the one it stood on, after which the program is only asked to quit.
# Usage: road_drive.sh <program folder> <folder of the checkers>
set -u
cd "$1"
checks=$2
record=road.txt
. "$checks/window_drive.sh"
start_program || exit 1

quit_to_menu() { click_at 630 520; }
quit_again() { if shows options "$1"; then quit_to_menu; fi; }
back_to_world() { if shows options "$1"; then press Escape; fi; }
again_escape() { if shows world "$1"; then press Escape; fi; }
to_load_screen() { if shows menu "$1"; then click_at 200 457; fi; }
# The quick save's row, then the Load Game button under the list.
load_quick_save() { click_at 300 92; sleep 0.3; click_at 190 540; }
load_again() { if shows load "$1"; then load_quick_save; fi; }

walk() {
  local before=$shot
  xdotool keydown --window "$window" w
  sleep 1.5
  xdotool keyup --window "$window" w
  reach walked walk_again world "$before"
}
walk_again() {
  xdotool keydown --window "$window" w
  sleep 1
  xdotool keyup --window "$window" w
}

# F2 until the quick save is there (again now and then, in case a press was lost).
quick_save() {
  step=quicksaved
  rm -f savegames/QuickSave.sav
  local polls=0
  until hung; do
    [ $((polls % 30)) -eq 0 ] && press F2
    [ -s savegames/QuickSave.sav ] && { echo "quicksaved savegames/QuickSave.sav" >> road.txt; return 0; }
    sleep 0.1
    polls=$((polls + 1))
  done
  echo "FAILED quicksaved none" >> road.txt
  return 1
}

# The controls page of the options, a double click on a binding row, then K once the row shows
# the capture: the row's action is bound to K (scan code 37), which options.dat shows after the
# quit. The GUI judges a double click by when it handles the two presses; on a loaded machine a
# slow frame can fall between them, so a double click that did not take is given again (each
# try comes after a shot and a pause, never close enough to pair with the try before).
double_click_row() { xdotool mousemove --window "$window" 300 445 click --repeat 2 --delay 80 1; }
bind_key() {
  click_at 670 35
  shoot >/dev/null
  double_click_row
  reach capturing double_click_row capture || return
  step=bound
  press k
  shot=$(shoot)
  echo "bound $shot" >> road.txt
}

road() {
  enter_new_game || return
  walk || return
  quick_save || return
  press Escape
  reach options again_escape options || return
  bind_key || return
  press Escape
  reach back_in_world back_to_world world || return
  # The options' Quit Game leads to the title menu, whose CONTINUE GAME opens the load screen.
  press Escape
  reach options_again again_escape options || return
  quit_to_menu
  reach menu_again quit_again menu || return
  click_at 200 457
  reach load_screen to_load_screen load || return
  load_quick_save
  reach loaded load_again world || return
}
road

quit_program
