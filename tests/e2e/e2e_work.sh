# Sourced by the end-to-end tests: a work folder of their own with a copy of the program folder
# (no shots, no savegames), the X driver, and a log viewer listening before the program starts.
# Expects `program_folder` and `here`; takes the work folder's name prefix as $1. Sets `work`,
# `keep` (1 keeps the work folder at exit) and `viewer`; stop_viewer ends the viewer. fail ends
# the test with its message, the drive's record (the file `record` names) and the log, and
# keeps the work folder with the shots.
work=$(mktemp -d "/tmp/$1-XXXXXX")
keep=0
trap '[ "$keep" -eq 1 ] || rm -rf "$work"' EXIT
cp -r "$program_folder"/. "$work/game"
rm -rf "$work"/game/shot*.tga "$work"/game/savegames
mkdir -m 0700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
export ASAN_OPTIONS=detect_leaks=0  # the X and GL libraries keep allocations until exit
# The X driver and no other: SDL would fall back to a window-less driver when it cannot reach
# the X server, and the drive would then wait for a window that never comes.
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy

python3 "$here/logviewer.py" --out "$work/log.txt" >/dev/null &
viewer=$!
# The program sends its log only to a viewer that is already listening.
while kill -0 "$viewer" 2>/dev/null && [ ! -S "$work/runtime/TraceDesk V2" ]; do sleep 0.1; done

stop_viewer() {
  sleep 0.3
  kill "$viewer" 2>/dev/null || true
  wait "$viewer" 2>/dev/null || true
}

fail() {
  keep=1
  echo "e2e: $*"
  echo "--- $(basename "$record" .txt)"; cat "$record" 2>/dev/null || true
  echo "--- log"; tail -n 60 "$work/log.txt" 2>/dev/null || true
  echo "--- the shots are kept in $work/game"
  exit 1
}
