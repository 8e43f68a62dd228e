#!/usr/bin/env bash
# End-to-end: the real program in a real X window (Xvfb) shows the splash picture with its
# line of text, takes a screenshot on F3, leaves it on a key for the title menu (shot and
# checked too), opens the console on F11 and quits on "quit", saving options.dat. Usage: splash_e2e.sh <program folder>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program_folder=$(cd "$1" && pwd)

work=$(mktemp -d /tmp/orbitane-e2e-XXXXXX)
trap 'rm -rf "$work"' EXIT
cp -r "$program_folder"/. "$work/game"
rm -f "$work"/game/shot*.tga
mkdir -m 0700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
export ASAN_OPTIONS=detect_leaks=0  # the X and GL libraries keep allocations until exit
unset SDL_VIDEODRIVER SDL_AUDIODRIVER
export SDL_AUDIODRIVER=dummy

python3 "$here/logviewer.py" --seconds 60 --out "$work/log.txt" >/dev/null &
viewer=$!
sleep 0.5
before=$(stat -c %Y "$work/game/options.dat" 2>/dev/null || echo 0)
touch -d '2000-01-01' "$work/game/options.dat" 2>/dev/null || true

cat >"$work/drive.sh" <<'DRIVE'
#!/usr/bin/env bash
set -u
cd "$1"
./orbitane &
pid=$!
for _ in $(seq 1 100); do
  window=$(xdotool search --name '^Orbitane$' 2>/dev/null | head -n 1)
  [ -n "$window" ] && break
  sleep 0.2
done
[ -n "${window:-}" ] || { echo "e2e: no window appeared"; kill "$pid"; exit 1; }
xdotool windowfocus --sync "$window" 2>/dev/null || true
# A slow machine may need a while for the first frames: shoot until a shot shows the splash.
shown=0
for n in $(seq 1 20); do
  sleep 1
  xdotool key --window "$window" F3
  for _ in $(seq 1 20); do [ -s "shot$n.tga" ] && break; sleep 0.1; done
  if python3 "$2" "shot$n.tga" >/dev/null 2>&1; then shown=$n; break; fi
done
echo "$shown" > splash_shot.txt
# Any key leaves the splash for the title menu; shoot on until a shot shows the menu.
menu=0
if [ "$shown" -gt 0 ]; then
  xdotool key --window "$window" space
  for n in $(seq $((shown + 1)) $((shown + 20))); do
    sleep 1
    xdotool key --window "$window" F3
    for _ in $(seq 1 20); do [ -s "shot$n.tga" ] && break; sleep 0.1; done
    if python3 "$3" "shot$n.tga" >/dev/null 2>&1; then menu=$n; break; fi
    # A key lost while the window was busy: press again.
    xdotool key --window "$window" space
  done
fi
echo "$menu" > menu_shot.txt
xdotool key --window "$window" F11
sleep 0.5
xdotool type --window "$window" --delay 50 quit
xdotool key --window "$window" Return
for _ in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then echo "e2e: the program did not quit"; kill "$pid"; exit 1; fi
wait "$pid"
DRIVE
chmod +x "$work/drive.sh"
status=0
xvfb-run -a -s "-screen 0 800x600x24" "$work/drive.sh" "$work/game" "$here/check_splash_shot.py" \
  "$here/check_menu_shot.py" || status=$?
sleep 0.3
kill "$viewer" 2>/dev/null || true
wait "$viewer" 2>/dev/null || true

fail() { echo "e2e: $*"; echo "--- log"; cat "$work/log.txt" 2>/dev/null | tail -n 40; exit 1; }
[ "$status" -eq 0 ] || fail "the program ended with status $status"
[ -f "$work/game/shot1.tga" ] || fail "F3 wrote no shot1.tga"
shot=$(cat "$work/game/splash_shot.txt" 2>/dev/null || echo 0)
[ "$(stat -c %Y "$work/game/options.dat")" -gt 946771200 ] || fail "options.dat was not saved on exit"
[ "$shot" -gt 0 ] || { python3 "$here/check_splash_shot.py" "$work/game/shot1.tga"; fail "no screenshot shows the splash screen"; }
menu=$(cat "$work/game/menu_shot.txt" 2>/dev/null || echo 0)
if [ "$menu" -eq 0 ]; then
  last=$(ls -t "$work"/game/shot*.tga | head -n 1)
  python3 "$here/check_menu_shot.py" "$last" || true
  fail "no screenshot shows the title menu after a key"
fi
echo "e2e: splash shown, a key led to the title menu, screenshots taken, console quit, options saved"
