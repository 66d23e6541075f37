#!/usr/bin/env bash
# The game program started with no display to show on: with DISPLAY unset, with DISPLAY naming
# a number no server holds, and with its server killed 0.3 s after the start (before the
# program reaches it). Each start must end within 10 s with a non-zero code and say why on the
# terminal in one line (not run on unseen with a windowless driver), leaving the saves as they
# were.
#
#   check_no_display.sh <program> <data folder>
set -u
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
data=$(cd "$2" && pwd)
source "$(dirname "$0")/own_x_server.sh"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

kill_server() {
  kill -KILL "$server"
  wait "$server" 2>/dev/null
  server=
}

# One start: $1 names the case, $2 the line the terminal must show (an extended regular
# expression), $3 the seconds after which the server is killed (empty: none to kill); the
# environment is the caller's.
failed=0
start() {
  local name=$1 line=$2 kill_after=$3
  local home="$work/$name/home" runtime="$work/$name/runtime"
  local folder="$home/Quillet/CUCA"
  mkdir -p "$folder" "$runtime"
  chmod 700 "$runtime"
  # A player's save, which the start must leave as it is.
  printf 'tlfd a save the start must not touch' > "$folder/cuca_quillet.rms"
  touch -d '2026-01-01 12:00' "$folder/cuca_quillet.rms"
  local saved
  saved=$(cd "$folder" && ls -l --time-style=+%s cuca_*.rms; md5sum cuca_*.rms)
  local began=$EPOCHREALTIME
  (cd "$data" && SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$home" XDG_RUNTIME_DIR="$runtime" \
     exec "$program") > "$work/$name/out.txt" 2>&1 &
  game=$!
  if [ -n "$kill_after" ]; then
    sleep "$kill_after"
    kill_server
  fi
  # Ten seconds by the clock (a count of polls stretches on a busy machine).
  local ended= now=
  while :; do
    if ! kill -0 "$game" 2>/dev/null; then ended=yes; break; fi
    now=$EPOCHREALTIME
    [ $(( (${now/./} - ${began/./}) / 1000 )) -ge 10000 ] && break
    sleep 0.05
  done
  now=$EPOCHREALTIME
  local tenths=$(( (${now/./} - ${began/./}) / 100000 ))
  local seconds="$((tenths / 10)).$((tenths % 10))"
  local problem=
  local code=
  if [ -z "$ended" ]; then
    local cpu
    cpu=$(ps -o %cpu= -p "$game" 2>/dev/null)
    problem="still runs 10 s after its start (cpu ${cpu:-?} %)"
    kill -KILL "$game" 2>/dev/null
    wait "$game" 2>/dev/null
  else
    wait "$game"
    code=$?
    if [ "$code" = 0 ]; then
      problem="ended with code 0"
    elif [ "$code" -gt 128 ] && [ "$code" -lt 192 ]; then
      problem="ended by signal $((code - 128))"
    elif ! grep -qE "^($line)\$" "$work/$name/out.txt"; then
      problem="the terminal does not say \"$line\""
    elif grep -q -E "ERROR: (Address|Leak)Sanitizer|runtime error:" "$work/$name/out.txt"; then
      problem="a sanitizer's report"
    elif [ "$(cd "$folder" && ls -l --time-style=+%s cuca_*.rms; md5sum cuca_*.rms)" != "$saved" ]; then
      problem="the saves changed"
    fi
  fi
  game=
  echo "== $name: ended after $seconds s, exit code ${code:-none}"
  sed 's/^/   | /' "$work/$name/out.txt" | head -8
  if [ -n "$problem" ]; then
    echo "   FAILED: $problem"
    failed=$((failed + 1))
  fi
}

unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER
told="cuca: no display to show the game on:"
# 1. No display named at all.
start "display-unset" "$told DISPLAY is not set" ""

# 2. The server killed 0.3 s after the start. A program that had reached it already (a quick
#    build on an idle machine) meets the loss while it starts, and says that.
start_own_server
number=$(head -n 1 "$work/display")
export DISPLAY=":$number"
start "server-killed" "$told display :$number cannot be reached|\[window system\] the (display went away while the game was starting: ending|connection to the display was lost: quitting)" 0.3

# 3. A number no server holds: the killed server's.
start "no-server" "$told display :$number cannot be reached" ""

echo "$failed of 3 starts failed"
[ "$failed" = 0 ]
