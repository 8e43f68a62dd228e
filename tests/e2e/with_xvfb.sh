#!/usr/bin/env bash
# Runs a command under an X server of its own (800x600, 24 bits, or the screen XVFB_SCREEN
# names, such as 1024x768x24) and gives back its status.
# The server picks a free display itself (-displayfd): two tests started at the same moment
# cannot take the same number, as they can when the number is chosen before the server runs.
# The server does not reset when its last client leaves (-noreset): the drivers' short-lived
# clients (xdpyinfo, xdotool) leave it with none again and again, and a reset closes the
# connections still being set up, so that a program starting at that moment found no display.
# Usage: with_xvfb.sh <command> [arguments...]
set -u
dir=$(mktemp -d /tmp/orbitane-xvfb-XXXXXX)
Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-800x600x24}" -nolisten tcp -noreset 3>"$dir/display" 2>"$dir/xvfb.log" &
server=$!
cleanup() {
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT
# The number is written once the server takes connections. The guard is only against a server
# that neither starts nor ends; a busy machine stays far below it.
give_up_at=$((SECONDS + 600))
until grep -q '^[0-9][0-9]*$' "$dir/display" 2>/dev/null; do
  if ! kill -0 "$server" 2>/dev/null || [ "$SECONDS" -ge "$give_up_at" ]; then
    echo "with_xvfb: the X server did not start"
    cat "$dir/xvfb.log"
    exit 1
  fi
  sleep 0.1
done
export DISPLAY=":$(head -n 1 "$dir/display")"
unset WAYLAND_DISPLAY XAUTHORITY
status=0
"$@" || status=$?
exit "$status"
