#!/usr/bin/env bash
# Runs inside the X server: full screen in play, there and back twice with Alt+Enter, on foot
# and in the ship, with keys and the pointer sent through the X server. With the argument "wm"
# a window manager runs first; with "slow_wm" it also stands still through each switch until
# the program has handled it, and only then answers. After each way and back:
#   - the program runs on, and in full screen its client covers the display exactly: the
#     display's own picture is the program's, up to its edge lines;
#   - the window is back where it was, at 800 x 600;
#   - on foot the picture is the one before (the view neither tilted nor turned), in the ship
#     the heading and the pitch are the ones before;
#   - the pointer still steers: moved sideways it turns the walker and the ship;
#   - the program then ends from full screen with status 0: by the console's quit, by the
#     window manager's close and by its kill, which cuts the program's X connection.
# The steps reached go to fullscreen_play.txt (window_drive.sh): "<step> <shot>", and
# "pose <name> <foot|ship> <heading> <pitch>" from quick saves.
# Usage: fullscreen_play_drive.sh <program folder> <checkers' folder> [wm|slow_wm]
set -u
cd "$1"
checks=$2
manager=${3:-}
record=fullscreen_play.txt
. "$checks/fullscreen_steps.sh"

alike() { python3 "$checks/pointer_view.py" alike "$@" >/dev/null 2>&1; }
place() { xdotool mousemove --window "$window" "$1" "$2"; }
failed() { echo "FAILED $1 ${2:-${shot:-none}}" >> "$record"; return 1; }

# settled_pose <name>: quick saves until two in a row give the same heading and pitch (a turn
# runs on for a moment after the pointer stops), then records the pose and sets `pose`.
pose=""
settled_pose() {
  local name=$1 previous="" now
  until hung; do
    quick_save || break
    now=$(python3 "$checks/fullscreen_view.py" pose savegames/QuickSave.sav) || break
    if [ -n "$previous" ] && same_pose "$previous" "$now"; then
      pose=$now
      echo "pose $name $now" >> "$record"
      return 0
    fi
    previous=$now
    sleep 0.3
  done
  failed "pose_$name" none
}

# same_pose "<mode> <heading> <pitch>" "<mode> <heading> <pitch>": the same mode, and heading
# and pitch within a twentieth of a degree.
same_pose() {
  python3 - "$1" "$2" <<'EOF'
import sys
a, b = sys.argv[1].split(), sys.argv[2].split()
turn = (float(b[1]) - float(a[1]) + 180.0) % 360.0 - 180.0
sys.exit(0 if a[0] == b[0] and abs(turn) <= 0.05 and abs(float(b[2]) - float(a[2])) <= 0.05 else 1)
EOF
}

# turned_from "<pose>" "<pose>": the heading differs by more than two degrees.
turned_from() {
  python3 - "$1" "$2" <<'EOF'
import sys
a, b = sys.argv[1].split(), sys.argv[2].split()
sys.exit(0 if abs((float(b[1]) - float(a[1]) + 180.0) % 360.0 - 180.0) > 2.0 else 1)
EOF
}

# settled_view <name>: screenshots until two in a row show the same view; sets `shot`.
settled_view() {
  local name=$1 previous=""
  until hung; do
    shot=$(shoot)
    [ -n "$shot" ] || continue
    if [ -n "$previous" ] && alike "$previous" "$shot"; then echo "view $name $shot" >> "$record"; return 0; fi
    previous=$shot
  done
  failed "view_$name"
}

# The display's own picture (the root window's) is the program's at the same moment. A shot
# shows the frame before its F3, so a moving view may differ from the display taken after it:
# taken again until they agree.
covers_display() {
  local step=$1
  until hung; do
    shot=$(shoot)
    xwd -root -silent > display.xwd 2>/dev/null
    if [ -n "$shot" ] && view covers display.xwd "$shot"; then echo "$step $shot" >> "$record"; return 0; fi
    sleep 0.3
  done
  failed "$step"
}

# The manager still runs and still frames the window (what it does to it is the point).
manager_holds() {
  [ -z "$manager" ] && return 0
  manager_runs && manager_frames_window && return 0
  failed "manager_$1" none
}

# there_and_back <where> <picture check>: Alt+Enter to full screen and back, twice. In full
# screen the client covers the display; back in the window it is where it was. With the
# picture check "same", the pictures in full screen and back are the one before the switch.
there_and_back() {
  local where=$1 picture=$2 windowed round
  windowed=$(window_geometry)
  echo "windowed_$where $windowed" >> "$record"
  for round in 1 2; do
    switch_screen
    # shellcheck disable=SC2086  # the display's width and height, two words
    at_geometry "full_${where}_$round" "0 0 $display_size" || return
    if [ "$picture" = same ]; then
      # shellcheck disable=SC2086
      reach_view "full_view_${where}_$round" fills $display_size || return
      covers_display "covers_${where}_$round" || return
    fi
    kill -0 "$pid" 2>/dev/null || { failed "running_${where}_$round" none; return; }
    switch_screen
    at_geometry "back_${where}_$round" "$windowed" || return
    [ "$picture" = same ] && { reach_view "back_view_${where}_$round" same || return; }
    kill -0 "$pid" 2>/dev/null || { failed "running_back_${where}_$round" none; return; }
    manager_holds "${where}_$round" || return
  done
}

# A ship's hull that lasts the drive, in a quick save loaded again (F4): fighters come for a
# ship in the air, the new game's quarter of a hull lasts two rams, and a full one does not
# last the minutes a busy machine spends in the ship.
harden_ship() {
  quick_save || { failed harden none; return; }
  python3 "$checks/fullscreen_view.py" harden savegames/QuickSave.sav >/dev/null || { failed harden none; return; }
  press F4
  settled_view hardened
}

# face <heading>: turns the walker with the pointer's sideways travel (the mouse acceleration of
# the default options: a fifth of a degree a pixel), in a person's steps, until its heading is
# within two degrees of the one asked. The quick saves between tell how far is left, and which
# way the travel turns.
face() {
  local target=$1 way=1 tries=0 error previous=""
  until hung; do
    settled_pose "aim_$tries" || return
    error=$(python3 -c 'import sys; print(round((float(sys.argv[1]) - float(sys.argv[2]) + 180.0) % 360.0 - 180.0, 1))' \
      "$target" "$(echo "$pose" | cut -d' ' -f2)")
    python3 -c 'import sys; sys.exit(abs(float(sys.argv[1])) > 2.0)' "$error" && return 0
    # Turned away from the heading: the travel turns the other way.
    [ -n "$previous" ] && python3 -c 'import sys; sys.exit(abs(float(sys.argv[1])) <= abs(float(sys.argv[2])))' \
      "$error" "$previous" && way=$((-way))
    previous=$error
    tries=$((tries + 1))
    [ "$tries" -gt 8 ] && break
    local pixels steps step
    pixels=$(python3 -c 'import sys; print(int(float(sys.argv[1]) * 5 * int(sys.argv[2])))' "$error" "$way")
    steps=$(( (${pixels#-} + 19) / 20 ))
    step=$(( pixels / steps ))
    for _ in $(seq "$steps"); do xdotool mousemove_relative -- "$step" 0; sleep 0.03; done
  done
  failed face none
}

# Into the ship, which stands just ahead of the new game's walker: short steps (W, or S once the
# walker has passed it), each followed by X held for a moment (a press within one frame may go
# unseen on a busy machine), until a quick save says the ship is under control. X boards only
# while the walker stands inside the hull, having been outside it before.
board_ship() {
  local taps=0 ahead
  until hung; do
    quick_save || break
    python3 "$checks/fullscreen_view.py" pose savegames/QuickSave.sav | grep -q '^ship ' && {
      echo "boarded $taps" >> "$record"
      return 0
    }
    ahead=$(python3 "$checks/fullscreen_view.py" toward_ship savegames/QuickSave.sav | cut -d' ' -f2) || break
    echo "walk $ahead" >> "$record"
    [ "$taps" -ge 60 ] && break
    local key=w
    python3 -c 'import sys; sys.exit(float(sys.argv[1]) > 0.0)' "$ahead" && key=s
    xdotool keydown --window "$window" "$key" sleep 0.1 keyup --window "$window" "$key"
    xdotool keydown --window "$window" x sleep 0.2 keyup --window "$window" x
    taps=$((taps + 1))
  done
  failed board none
}

# steers <name>: the pointer moved 100 pixels to the right of the middle turns what the player
# controls; back in the middle.
steers() {
  local name=$1 from=$pose
  place 500 300
  until hung; do
    quick_save || break
    now=$(python3 "$checks/fullscreen_view.py" pose savegames/QuickSave.sav) || break
    if turned_from "$from" "$now"; then echo "steers_$name $now" >> "$record"; place 400 300; return 0; fi
    sleep 0.3
  done
  failed "steers_$name" none
}

# The pose settled before going to the window and back, as there_and_back checks the picture
# ($2), is the pose settled after.
pose_stays() {
  settled_pose "$1_before" || return
  local kept=$pose
  there_and_back "$1" "$2" || return
  settled_pose "$1_after" || return
  same_pose "$kept" "$pose" || failed "$1_pose_changed" none
}

play_road() {
  enter_new_game || return
  place 400 300
  harden_ship || return
  place 400 300
  # On foot, looking level: the picture, the walker's heading and the view stay as they were.
  settled_view foot_before || return
  before=$shot
  pose_stays foot same || return
  settled_view foot_after || return
  alike "$before" "$shot" || { failed foot_view_changed; return; }
  steers foot || return
  # In the ship: the heading and the pitch stay; the pointer still steers.
  # The ship stands a little way from the new game's walker: face it.
  quick_save || { failed face none; return; }
  face "$(python3 "$checks/fullscreen_view.py" toward_ship savegames/QuickSave.sav | cut -d' ' -f1)" || return
  board_ship || return
  place 400 300
  pose_stays ship none || return
  steers ship || return
}
# The program ends from full screen, and cleanly (status 0, no sanitizer's report): without a
# manager by the console's quit, under one by the manager's close (Ctrl+Alt+Escape: the window
# is asked to close), under the slow one by the manager's kill (Ctrl+Alt+Shift+Escape: the
# connection to the X server is cut under the program).
end_in_full_screen() {
  switch_screen
  # shellcheck disable=SC2086
  at_geometry end_full "0 0 $display_size" || return
  case "$manager" in
    "") quit_program; return ;;
    wm) xdotool key ctrl+alt+Escape ;;
    slow_wm) xdotool key ctrl+alt+shift+Escape ;;
  esac
  until hung; do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then failed "ended_by_$manager" none; kill "$pid"; return 1; fi
  wait "$pid"
}

if play_road; then end_in_full_screen; else quit_program; fi
