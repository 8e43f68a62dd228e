#!/usr/bin/env bash
# End-to-end: the real program in a real X window (Xvfb) walks the player's road: the splash
# picture, a key to the title menu, START NEW GAME, the intro skipped with Escape, the world
# "WORLD", a few steps forward on W, a quick save on F2 (savegames/QuickSave.sav), Escape to
# the options and back, the options' Quit Game to the title menu, its CONTINUE GAME to the
# load screen listing the quick save, loading it back into the world, and quitting through
# the console (F11, "quit"), which saves options.dat. Every step is proven by a screenshot
# (F3) and a checker in this folder. On a failure it names the step and the shot, prints the
# checker's verdict and the log, and keeps the work folder with the shots. Usage: road_e2e.sh <program folder>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program_folder=$(cd "$1" && pwd)

source "$here/e2e_work.sh" orbitane-e2e
touch -d '2000-01-01' "$work/game/options.dat" 2>/dev/null || true

status=0
bash "$here/with_xvfb.sh" bash "$here/road_drive.sh" "$work/game" "$here" || status=$?
stop_viewer

record="$work/game/road.txt"
# The first step not reached: its checker's verdict on the last shot taken for it.
if failed=$(grep '^FAILED ' "$record" 2>/dev/null); then
  read -r _ step shot <<<"$failed"
  case $step in
    splash) checker=splash ;;
    menu | menu_again) checker=menu ;;
    world | walked | back_in_world | loaded) checker=world ;;
    options | options_again) checker=options ;;
    load_screen) checker=load ;;
    capturing) checker=capture ;;
    *) checker="" ;;
  esac
  if [ -n "$checker" ] && [ -f "$work/game/$shot" ]; then
    echo "--- check_${checker}_shot.py on $shot:"
    python3 "$here/check_${checker}_shot.py" "$work/game/$shot" || true
  fi
  fail "the step '$step' was not reached (last shot: $shot)"
fi
[ "$status" -eq 0 ] || fail "the program ended with status $status"
[ -f "$work/game/shot1.tga" ] || fail "F3 wrote no shot1.tga"
[ "$(stat -c %Y "$work/game/options.dat")" -gt 946771200 ] || fail "options.dat was not saved on exit"
grep -q '>37</Binding>' "$work/game/options.dat" || fail "options.dat holds no binding to K (the controls page's capture)"
for step in splash menu world walked quicksaved options capturing bound back_in_world options_again menu_again load_screen loaded; do
  grep -q "^$step " "$record" || fail "the road has no step '$step'"
done
echo "e2e: splash, title menu, intro skipped, world shown, walked, quick saved, options, K bound and back," \
  "title menu, load screen lists the quick save, loaded it into the world, console quit, options saved"
