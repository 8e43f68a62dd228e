# Sourced by the drivers that run inside the X server (road_drive.sh, pointer_drive.sh): the
# program started in the current folder and found by its window, keys and clicks sent with
# xdotool, screenshots (F3) judged by the checkers in the folder $checks, the steps reached
# written to the file $record ("<step> <shot>", or "FAILED <step> <shot>" for the step the hang
# guard ended), and the program asked to quit through the console.
#
# The hang guard: a drive that is stuck ends naming its step, long before CTest's timeout. No
# step waits for a time: each waits for the screen or the state it expects, however slowly it
# comes, so a loaded two-core machine never comes near the guard (E2E_HANG_SECONDS sets it).
hang_at=$((SECONDS + ${E2E_HANG_SECONDS:-1200}))
hung() { [ "$SECONDS" -ge "$hang_at" ]; }
step=""
shot=""
pid=""
window=""
: > "$record"

# Starts ./orbitane once the X server answers (it may be slow to on a busy machine) and waits
# for its window; sets pid and window, or names why there is none and fails.
start_program() {
  until xdpyinfo >/dev/null 2>&1; do
    hung && { echo "e2e: the X server never answered"; return 1; }
    sleep 0.2
  done
  ./orbitane &
  pid=$!
  until hung || ! kill -0 "$pid" 2>/dev/null; do
    window=$(xdotool search --name '^Orbitane$' 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.2
  done
  [ -n "$window" ] || { echo "e2e: no window appeared (the program $(kill -0 "$pid" 2>/dev/null && echo "runs without one" || echo "has ended"))"; kill "$pid" 2>/dev/null; return 1; }
  xdotool windowfocus --sync "$window" 2>/dev/null || true
}

# Starts the window manager (evilwm) and waits until it has taken the screen: it names itself on
# the root window, and the window it names is its own. One that ended before (a server still
# settling on a busy machine) is started again; what it says goes to evilwm.log beside the
# record. Sets manager_pid. evilwm without a font it can load ends at once, so it is given one
# that the fonts package (xfonts-base) and the server's own fonts both have.
manager_pid=""
start_manager() {
  until xdpyinfo >/dev/null 2>&1; do hung && { echo "FAILED x_server none" >> "$record"; return 1; }; sleep 0.2; done
  until manager_runs; do
    hung && { echo "FAILED window_manager none" >> "$record"; return 1; }
    if [ -z "$manager_pid" ] || ! kill -0 "$manager_pid" 2>/dev/null; then
      evilwm -fn 6x13 >>evilwm.log 2>&1 &
      manager_pid=$!
    fi
    sleep 0.2
  done
}

# The manager started here still runs and its mark on the root window names its own window
# (the mark stays behind when a manager ends).
manager_runs() {
  [ -n "$manager_pid" ] && kill -0 "$manager_pid" 2>/dev/null || return 1
  local check
  check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # *\(0x[0-9a-f]*\).*/\1/p')
  [ -n "$check" ] && xprop -id "$check" _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id # $check"
}

# The program's window is framed by the manager: its parent is not the root window.
manager_frames_window() {
  xwininfo -id "$window" -tree 2>/dev/null | grep -q '^ *Parent window id: .*(the root window)' && return 1
  xwininfo -id "$window" -tree >/dev/null 2>&1
}

# The client's place on the screen and its size: "<x> <y> <width> <height>".
window_geometry() {
  xwininfo -id "$window" | awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4}
    /^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print x, y, w, h}'
}

# A fresh quick save (F2, again now and then in case a press was lost); the file is complete
# once it is there (it is renamed into place).
quick_save() {
  rm -f savegames/QuickSave.sav
  local polls=0
  until hung; do
    [ $((polls % 30)) -eq 0 ] && press F2
    [ -s savegames/QuickSave.sav ] && return 0
    sleep 0.1
    polls=$((polls + 1))
  done
  return 1
}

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
# accepts; runs "<nudge> <shot>" (a key lost while the window was busy, a screen that needs
# another press) on the second refused shot since the input before it. The first cannot tell:
# a shot shows the frame that takes its F3, and that frame may be the one that handles the
# input sent before the F3, whose screen is drawn only in a later frame (a click on Resume Game
# sent again then lands in the game and moves the pointer there). The next F3 goes once that
# shot is saved and is taken in a later frame, whose shot shows what the input led to: refused
# too, the input was lost. Only the hang guard ends the wait: then the
# record gets "FAILED <step> <last shot>".
reach() {
  step=$1
  local nudge=$2 checker=$3 refused=0
  shift 3
  until hung; do
    shot=$(shoot)
    if [ -n "$shot" ] && shows "$checker" "$shot" "$@"; then echo "$step $shot" >> "$record"; return 0; fi
    [ -n "$shot" ] && refused=$((refused + 1))
    if [ "$refused" -ge 2 ] && [ "$nudge" != none ]; then
      "$nudge" "$shot"
      refused=0
    fi
    sleep 0.5
  done
  echo "FAILED $step ${shot:-none}" >> "$record"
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
# The splash, a key, the title menu's START NEW GAME and the intro skipped: the steps splash,
# menu and world.
enter_new_game() {
  reach splash none splash || return
  press space
  reach menu again_space menu || return
  start_new_game
  reach world towards_world world
}

# The console's quit (F11, "quit"), also after a drive that the guard ended, which gets a
# minute more for it; fails when the program does not end.
quit_program() {
  hung && hang_at=$((SECONDS + 60))
  press F11
  sleep 0.5
  xdotool type --window "$window" --delay 50 quit
  press Return
  until hung; do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then echo "e2e: the program did not quit on the console's quit"; kill "$pid"; return 1; fi
  wait "$pid"
}
