#!/usr/bin/env bash
# Runs inside the X server: starts the program, begins a new game and moves the pointer through
# the X server with xdotool, whose test extension places or moves the server's pointer as a
# tablet or a person's mouse does. What the walking view did goes to pointer.txt beside the
# steps reached (window_drive.sh):
#   view <name> <shot>            a screenshot, once two in a row show the same view (the
#                                 view has taken the pointer's new place: a shot shows the
#                                 frame that took its F3, which may not have taken the move)
#   heading <name> <degrees>      the walker's heading from a quick save, once it stops turning
# pointer_view.py judges the record. With "wm" a window manager runs first.
# Usage: pointer_drive.sh <program folder> <checkers' folder> [wm]
set -u
cd "$1"
checks=$2
manager=${3:-}
record=pointer.txt
. "$checks/window_drive.sh"
if [ -n "$manager" ]; then start_manager || exit 1; fi
start_program || exit 1

view() { python3 "$checks/pointer_view.py" "$@"; }
place() { xdotool mousemove --window "$window" "$1" "$2"; }

# settled_view <name>: screenshots until two in a row show the same view, then records the last.
settled_view() {
  local name=$1 previous=""
  step="view $name"
  until hung; do
    shot=$(shoot)
    [ -n "$shot" ] || continue
    if [ -n "$previous" ] && view alike "$previous" "$shot"; then echo "view $name $shot" >> "$record"; return 0; fi
    previous=$shot
  done
  echo "FAILED $step ${shot:-none}" >> "$record"
  return 1
}

# heading <name>: quick saves until two in a row give the same heading (a turn runs on for a
# moment after the last movement), then records it.
heading() {
  local name=$1 previous="" now
  step="heading $name"
  until hung; do
    quick_save || break
    now=$(view heading savegames/QuickSave.sav) || break
    if [ -n "$previous" ] && python3 -c 'import sys; sys.exit(abs(float(sys.argv[1]) - float(sys.argv[2])) > 0.05)' \
        "$previous" "$now"; then
      echo "heading $name $now" >> "$record"
      return 0
    fi
    previous=$now
    sleep 0.3
  done
  echo "FAILED $step none" >> "$record"
  return 1
}

# push <pixels>: a mouse pushed sideways 20 times by the pixels (negative: to the left), 500
# in steps of 25 as a person's pointer arrives; on its own the server's pointer would reach the
# window's side after 400.
push() {
  local n
  for n in $(seq 20); do
    xdotool mousemove_relative -- "$1" 0
    sleep 0.05
  done
}

# steps <from x> <to x> <pause>: the pointer placed 10 pixels at a time from one x to the other
# at the middle's height, with the pause between (a person's mouse, moved fast or slowly).
steps() {
  local x=$1
  while [ "$x" -ne "$2" ]; do
    if [ "$x" -lt "$2" ]; then x=$((x + 10)); else x=$((x - 10)); fi
    place "$x" 300
    sleep "$3"
  done
}

again_escape() { if shows world "$1"; then press Escape; fi; }
resume_again() { if shows options "$1"; then click_at 150 519; fi; }

pointer_road() {
  enter_new_game || return  # START NEW GAME is a click at (200, 417)
  settled_view start || return
  # The first movement after play took the pointer from START NEW GAME, low on the left: a
  # flick of 190 pixels to the left, back the way the pointer was put to the middle.
  heading h_start || return
  xdotool mousemove_relative -- -190 0
  heading h_first_left || return
  place 400 150
  settled_view up || return
  place 400 450
  settled_view down || return
  place 400 300
  settled_view level || return
  heading h0 || return
  local x
  for x in 350 300 250 200; do place "$x" 300; sleep 0.1; done
  heading h_left || return
  for x in 250 300 350 400 450 500 550 600; do place "$x" 300; sleep 0.1; done
  heading h_right || return
  push 25
  heading h_push1 || return
  push 25
  heading h_push2 || return
  push 25
  heading h_push3 || return
  local n
  for n in 1 2 3; do
    push -25
    heading "h_push_left$n" || return
  done
  # Placed in steps to the left side, on past where the device put it back from, and back:
  # then pushed left as a mouse it is put back again at the side and turns on as before.
  place 400 300
  steps 400 0 0.03
  steps 0 400 0.03
  heading h_placed_back || return
  push -25
  heading h_push_after_placed || return
  # The same 200 pixels sideways in one jump, in steps 30 ms apart and in steps 80 ms apart.
  place 400 300
  heading t0 || return
  place 600 300
  heading t_jump_right || return
  steps 600 400 0.03
  heading t_fast_left || return
  steps 400 600 0.08
  heading t_slow_right || return
  place 400 300
  heading t_jump_left || return
  # The options over the game and back by its Resume Game, low on the screen.
  heading h_before_menu || return
  settled_view before_menu || return
  press Escape
  reach options again_escape options || return
  click_at 150 519
  reach back_in_world resume_again world || return
  settled_view resumed || return
  heading h_resumed || return
}
pointer_road

quit_program
