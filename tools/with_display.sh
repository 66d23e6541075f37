#!/usr/bin/env bash
# Runs a command on an X display of its own: a new Xvfb server on the first free display
# number, stopped when the command ends. Scenarios run side by side this way without taking
# each other's focus or pointer.
#
#   with_display.sh <command> [args...]
# The screen is 1280 x 1024 at 24 bits unless XVFB_SCREEN gives another (as "1024x768x24").
set -u
if [ $# -lt 1 ]; then
  echo "usage: $0 <command> [args...]" >&2
  exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# -displayfd: the server picks a free number and writes it once it accepts connections.
Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1280x1024x24}" -nolisten tcp 3>"$work/display" 2>"$work/server.log" &
server=$!
for _ in $(seq 200); do
  [ -s "$work/display" ] && break
  if ! kill -0 "$server" 2>/dev/null; then
    echo "$0: Xvfb did not start:" >&2
    cat "$work/server.log" >&2
    exit 1
  fi
  sleep 0.05
done
if ! [ -s "$work/display" ]; then
  echo "$0: Xvfb gave no display number" >&2
  kill "$server" 2>/dev/null
  exit 1
fi
DISPLAY=":$(head -n 1 "$work/display")" "$@"
rc=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
exit $rc
