#!/usr/bin/env bash
# The runner fails a scenario whose display goes when the scenario did not ask for it: the
# program meets the loss, saves and ends the process at once (as it must over a dead display),
# before the scenario's other steps and the end's checks, which would otherwise be counted
# as passed. Each scenario below runs on an X server of the check's own, killed once the main
# menu stands while the scenario still waits for a log line that never comes; the runner must
# end with 1 and say why:
#   none    the scenario has no display_goes step;
#   later   its display_goes step comes after the wait: the display went before it.
# (A display that goes at a display_goes step passes: check_dock_display_loss.sh.)
#
#   check_runner_display_loss.sh <play_runner> <data folder> <output folder>
set -u
runner=$1
data=$2
out=$3
if [ -z "${DISPLAY:-}" ]; then echo "no display: skipped"; exit 77; fi
source "$(dirname "$0")/../../tools/own_x_server.sh"
rm -rf "$out"
mkdir -p "$out"
reason="play: FAILED: the display went away before a display_goes step asked for it"
failures=0
for name in none later; do
  {
    echo "max_frames 300000"
    echo "wait_state 300 MainMenu"
    echo "wait_log 250000 a line the program never writes"
    [ "$name" = later ] && echo "display_goes"
    echo "close"
  } > "$out/$name.play"
  start_own_server
  log="$out/$name/save/data-home/Quillet/CUCA/cuca.log"
  DISPLAY=":$(head -n 1 "$work/display")" "$runner" --data "$data" --save-dir "$out/$name/save" \
    --shots "$out/$name/shots" "$out/$name.play" > "$out/$name.txt" 2>&1 &
  game=$!
  # Ten minutes by the clock for a start that takes seconds on an idle machine.
  began=$SECONDS
  while [ $((SECONDS - began)) -lt 600 ]; do
    grep -qs "Entering game state MainMenu" "$log" && break
    kill -0 "$game" 2>/dev/null || break
    sleep 0.05
  done
  if ! grep -qs "Entering game state MainMenu" "$log"; then
    echo "$name: the main menu was not reached"
    tail -20 "$out/$name.txt"
    exit 1
  fi
  kill -KILL "$server"
  wait "$server" 2>/dev/null
  server=
  # The program ends itself within seconds of the loss: thirty by the clock tell a hang.
  began=$SECONDS
  while kill -0 "$game" 2>/dev/null && [ $((SECONDS - began)) -lt 30 ]; do sleep 0.05; done
  if kill -0 "$game" 2>/dev/null; then
    echo "$name: the runner still runs 30 s after its display went away"
    tail -20 "$out/$name.txt"
    exit 1
  fi
  wait "$game"
  code=$?
  game=
  if [ "$code" -ne 1 ]; then
    echo "$name: the runner exited with $code, not 1"
    tail -20 "$out/$name.txt"
    failures=$((failures + 1))
  elif ! grep -q "^$reason" "$out/$name.txt"; then
    echo "$name: the runner failed, but not because the display went:"
    grep "FAILED" "$out/$name.txt"
    failures=$((failures + 1))
  else
    echo "$name: failed as it must"
  fi
done
[ "$failures" -eq 0 ] || { echo "$failures of the runs whose display went did not fail"; exit 1; }
echo "every run whose display went unasked failed"
