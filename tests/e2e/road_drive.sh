#!/usr/bin/env bash
# Runs inside the X server: starts the program in its folder and walks the player's road with
# xdotool, one step after the other. Each step shoots (F3) until a checker accepts the shot;
# road.txt gets "<step> <shot>" for each step reached and, when the hang guard ends the road,
# "FAILED <step> <shot>" for the one it stood on, after which the program is only asked to quit.
# Usage: road_drive.sh <program folder> <folder of the checkers>
set -u
cd "$1"
checks=$2
: > road.txt
# The hang guard: a road that is stuck ends here, naming its step, long before CTest's timeout.
# No step waits for a time: each waits for the screen it expects, however slowly it comes, so a
# loaded two-core machine never comes near the guard (E2E_HANG_SECONDS sets it).
hang_at=$((SECONDS + ${E2E_HANG_SECONDS:-1200}))
hung() { [ "$SECONDS" -ge "$hang_at" ]; }
step=""

# The X server answers before the program is started (it may be slow to on a busy machine).
until xdpyinfo >/dev/null 2>&1; do
  hung && { echo "e2e: the X server never answered"; exit 1; }
  sleep 0.2
done
./orbitane &
pid=$!
window=""
until hung || ! kill -0 "$pid" 2>/dev/null; do
  window=$(xdotool search --name '^Orbitane$' 2>/dev/null | head -n 1)
  [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || { echo "e2e: no window appeared (the program $(kill -0 "$pid" 2>/dev/null && echo "runs without one" || echo "has ended"))"; kill "$pid" 2>/dev/null; exit 1; }
xdotool windowfocus --sync "$window" 2>/dev/null || true

press() { xdotool key --window "$window" "$@"; }
click_at() { xdotool mousemove --window "$window" "$1" "$2" sleep 0.2 click 1; }
newest_shot() { ls shot*.tga 2>/dev/null | sed 's/^shot\([0-9]*\)\.tga$/\1/' | sort -n | tail -n 1; }
shows() { python3 "$checks/check_$1_shot.py" "${@:2}" >/dev/null 2>&1; }

# Takes a screenshot and names its file: F3, then waits for the new shot to be complete (its
# size stays between two looks). F3 goes again now and then, in case a press was lost while
# the window was busy. Names none only when the hang guard is reached.
shoot() {
  local before after size polls=0
  before=$(newest_shot)
  press F3
  until hung; do
    sleep 0.1
    polls=$((polls + 1))
    after=$(newest_shot)
    if [ -n "$after" ] && [ "$after" != "${before:-}" ]; then
      size=$(stat -c %s "shot$after.tga")
      sleep 0.1
      [ "$(stat -c %s "shot$after.tga")" = "$size" ] && { echo "shot$after.tga"; return; }
    fi
    [ $((polls % 100)) -eq 0 ] && press F3
  done
}

# reach <step> <nudge> <checker> [checker arguments after the shot]: shoots until the checker
# accepts; after each refused shot runs "<nudge> <shot>" (a key lost while the window was busy,
# a screen that needs another press). Only the hang guard ends the wait: then road.txt gets
# "FAILED <step> <last shot>".
shot=""
reach() {
  step=$1
  local nudge=$2 checker=$3
  shift 3
  until hung; do
    shot=$(shoot)
    if [ -n "$shot" ] && shows "$checker" "$shot" "$@"; then echo "$step $shot" >> road.txt; return 0; fi
    [ -n "$shot" ] && [ "$nudge" != none ] && "$nudge" "$shot"
    sleep 0.5
  done
  echo "FAILED $step ${shot:-none}" >> road.txt
  return 1
}

none() { :; }
again_space() { press space; }
start_new_game() { click_at 200 417; }
# After START NEW GAME: the menu once more (the click was lost), the intro (skipped with
# Escape) or the options over the game (an Escape that came after the intro was gone).
towards_world() {
  if shows menu "$1"; then start_new_game; else press Escape; fi
}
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
  reach splash none splash || return
  press space
  reach menu again_space menu || return
  start_new_game
  reach world towards_world world || return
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

# A road ended by the guard still asks the program to quit, and gives it a minute for that.
hung && hang_at=$((SECONDS + 60))
press F11
sleep 0.5
xdotool type --window "$window" --delay 50 quit
press Return
until hung; do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then echo "e2e: the program did not quit on the console's quit"; kill "$pid"; exit 1; fi
wait "$pid"
