#!/usr/bin/env bash
# Runs inside the X server: starts the program and switches its renderer through the console
# (F11, "SwitchRenderer gfxmodule.dll", Enter, F11) as a person types it, on the title menu and
# in play. After each switch the new renderer draws: the menu with its captions, which answers a
# click on OPTIONS, and the world, which goes on changing as the player walks. Then a name that
# does not load: the window shows its own painting of the console, and the console still
# answers, bringing the renderer back. The steps reached go to switch.txt (window_drive.sh).
# With the argument "wm" a window manager (evilwm) runs first.
# Usage: switch_drive.sh <program folder> <checkers' folder> [wm]
set -u
cd "$1"
checks=$2
manager=${3:-}
record=switch.txt
. "$checks/window_drive.sh"
if [ -n "$manager" ]; then start_manager || exit 1; fi
start_program || { echo "FAILED start none" >> "$record"; exit 1; }

# A console line typed as a person types it and Enter: the console is opened first unless it
# is open already ("open"), and closed after unless it is to stay open ("stay").
console_line() {
  [ "${2:-}" = open ] || press F11
  xdotool type --window "$window" --delay 60 "$1"
  press Return
  [ "${2:-}" = stay ] || press F11
}
switch_renderer() { console_line "SwitchRenderer gfxmodule.dll"; }

# grabbed <step> <checker>: pictures of the window as the X server shows it (no renderer takes
# them) until the checker accepts one.
grabbed() {
  step=$1
  local checker=$2 n=0
  until hung; do
    n=$((n + 1))
    shot="grab$n.tga"
    if python3 "$checks/grab_window.py" "$window" "$shot" 2>/dev/null && shows "$checker" "$shot"; then
      echo "$step $shot" >> "$record"
      return 0
    fi
    sleep 0.5
  done
  echo "FAILED $step ${shot:-none}" >> "$record"
  return 1
}

open_options() { click_at 200 497; }
again_options() { if shows menu "$1"; then open_options; fi; }
walk() {
  xdotool keydown --window "$window" w
  sleep 1.5
  xdotool keyup --window "$window" w
}

switch_road() {
  reach splash none splash || return
  press space
  reach menu again_space menu || return
  switch_renderer
  reach menu_switched none menu || return
  open_options
  reach options_switched again_options options menu || return
  press Escape
  reach menu_again none menu || return
  start_new_game
  reach world towards_world world || return
  switch_renderer
  reach world_switched none world || return
  local before=$shot
  walk
  reach walked_switched walk world "$before" || return
  console_line "SwitchRenderer nosuch.dll" stay
  grabbed bare_console bare_console || return
  console_line "SwitchRenderer gfxmodule.dll" open
  reach world_back none world
}
switch_road

quit_program
