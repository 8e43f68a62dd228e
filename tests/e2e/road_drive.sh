#!/usr/bin/env bash
# Runs inside the X server: starts the program in its folder and walks the player's road with
# xdotool, one step after the other. Each step shoots (F3) until a checker accepts the shot or
# its tries run out; road.txt gets "<step> <shot>" for each step reached and "FAILED <step>
# <shot>" for the first one that was not, after which the program is only asked to quit.
# Usage: road_drive.sh <program folder> <folder of the checkers>
set -u
cd "$1"
checks=$2
: > road.txt
./orbitane &
pid=$!
for _ in $(seq 1 100); do
  window=$(xdotool search --name '^Orbitane$' 2>/dev/null | head -n 1)
  [ -n "$window" ] && break
  sleep 0.2
done
[ -n "${window:-}" ] || { echo "e2e: no window appeared"; kill "$pid"; exit 1; }
xdotool windowfocus --sync "$window" 2>/dev/null || true

press() { xdotool key --window "$window" "$@"; }
click_at() { xdotool mousemove --window "$window" "$1" "$2" sleep 0.2 click 1; }
newest_shot() { ls shot*.tga 2>/dev/null | sed 's/^shot\([0-9]*\)\.tga$/\1/' | sort -n | tail -n 1; }
shows() { python3 "$checks/check_$1_shot.py" "${@:2}" >/dev/null 2>&1; }

# Takes a screenshot and names its file, or names none when no shot came within 3 seconds.
shoot() {
  local before after size
  before=$(newest_shot)
  press F3
  for _ in $(seq 1 30); do
    sleep 0.1
    after=$(newest_shot)
    [ -n "$after" ] && [ "$after" != "${before:-}" ] || continue
    size=$(stat -c %s "shot$after.tga")
    sleep 0.1
    [ "$(stat -c %s "shot$after.tga")" = "$size" ] && { echo "shot$after.tga"; return; }
  done
}

# reach <step> <tries> <nudge> <checker> [checker arguments after the shot]: shoots once a
# second until the checker accepts; after each refused shot runs "<nudge> <shot>" (a key
# lost while the window was busy, a screen that needs another press).
# The whole road stays well inside the test's time limit, so that a step that never comes is
# reported by name rather than by the limit.
deadline=$((SECONDS + 200))
shot=""
reach() {
  local step=$1 tries=$2 nudge=$3 checker=$4
  shift 4
  for _ in $(seq 1 "$tries"); do
    [ "$SECONDS" -lt "$deadline" ] || break
    sleep 1
    shot=$(shoot)
    if [ -n "$shot" ] && shows "$checker" "$shot" "$@"; then echo "$step $shot" >> road.txt; return 0; fi
    [ -n "$shot" ] && [ "$nudge" != none ] && "$nudge" "$shot"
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
  reach walked 10 walk_again world "$before"
}
walk_again() {
  xdotool keydown --window "$window" w
  sleep 1
  xdotool keyup --window "$window" w
}

quick_save() {
  rm -f savegames/QuickSave.sav
  for _ in $(seq 1 10); do
    press F2
    for _ in $(seq 1 30); do
      [ -s savegames/QuickSave.sav ] && { echo "quicksaved savegames/QuickSave.sav" >> road.txt; return 0; }
      sleep 0.1
    done
  done
  echo "FAILED quicksaved none" >> road.txt
  return 1
}

road() {
  reach splash 20 none splash || return
  press space
  reach menu 20 again_space menu || return
  start_new_game
  reach world 40 towards_world world || return
  walk || return
  quick_save || return
  press Escape
  reach options 15 again_escape options || return
  press Escape
  reach back_in_world 15 back_to_world world || return
  # The options' Quit Game leads to the title menu, whose CONTINUE GAME opens the load screen.
  press Escape
  reach options_again 15 again_escape options || return
  quit_to_menu
  reach menu_again 20 quit_again menu || return
  click_at 200 457
  reach load_screen 15 to_load_screen load || return
  load_quick_save
  reach loaded 30 load_again world || return
}
road

press F11
sleep 0.5
xdotool type --window "$window" --delay 50 quit
press Return
for _ in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then echo "e2e: the program did not quit"; kill "$pid"; exit 1; fi
wait "$pid"
