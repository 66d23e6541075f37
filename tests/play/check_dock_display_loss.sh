#!/usr/bin/env bash
# The dock won as the display goes: two runs of the real program on one save folder
# (play_runner --save-dir). In the first, on an X server of the check's own, a new player
# serves every customer of the dock shop and, a third of a second after the last (that
# customer's ware still flying to the counter, the customer before's money lying on it), the
# server is killed: the scenario's display_goes step holds that frame until the server is
# gone, so the program meets the loss at the same frame on a slow machine as on a fast one.
# The program must save as a quit does and end by itself (code 0, the log telling the loss).
# The second run, on the test's own display, starts the program again: Play leads to the
# shop, its purse what the dock's own end leaves (420 timed, 220 relaxed), the money that lay
# on the counter paid. Timed in a window, relaxed in full screen.
#
#   check_dock_display_loss.sh <timed|relaxed> <play_runner> <data folder> <output folder> <tests/play folder>
set -u
mode=$1
runner=$2
data=$3
out=$4
play=$5
if [ -z "${DISPLAY:-}" ]; then echo "no display: skipped"; exit 77; fi
source "$(dirname "$0")/../../tools/own_x_server.sh"
rm -rf "$out"
mkdir -p "$out"
log="$out/save/data-home/Quillet/CUCA/cuca.log"

# Run 1: the dock played on a server of the check's own, killed at the step's frame.
start_own_server
DISPLAY=":$(head -n 1 "$work/display")" "$runner" --data "$data" --save-dir "$out/save" \
  --shots "$out/run1" "$play/checks/dock_display_loss_${mode}_run1.play" > "$out/run1.txt" 2>&1 &
game=$!
# The runner plays its frames as fast as the machine lets it: ten minutes by the clock for
# what takes it well under one on an idle machine.
began=$SECONDS
ready=
while [ $((SECONDS - began)) -lt 600 ]; do
  grep -qs "^play: display_goes: waiting for the X server to go" "$out/run1.txt" && { ready=yes; break; }
  kill -0 "$game" 2>/dev/null || break
  sleep 0.05
done
if [ -z "$ready" ]; then
  echo "run 1 did not reach its display_goes step"
  tail -40 "$out/run1.txt"
  exit 1
fi
kill -KILL "$server"
wait "$server" 2>/dev/null
server=
# The program ends itself 8 s after it has seen the loss (code 3) and sooner when it is done:
# thirty seconds by the clock tell a hang from a slow machine.
began=$SECONDS
while kill -0 "$game" 2>/dev/null && [ $((SECONDS - began)) -lt 30 ]; do sleep 0.05; done
if kill -0 "$game" 2>/dev/null; then
  echo "run 1: the program still runs 30 s after its display went away"
  tail -20 "$out/run1.txt"
  exit 1
fi
wait "$game"
code=$?
game=
grep -E "^play: display_goes|^\[window system\]" "$out/run1.txt"
if [ "$code" != 0 ]; then
  echo "run 1 ended with exit code $code, not 0 (as after its saves at a lost display)"
  tail -40 "$out/run1.txt"
  exit 1
fi
grep -q "The connection to the display was lost: saving and quitting" "$log" ||
  { echo "run 1: the log does not say the display was lost"; tail -20 "$log"; exit 1; }

# Run 2: the program started again on the same saves.
"$runner" --data "$data" --save-dir "$out/save" --shots "$out/run2" \
  "$play/checks/dock_display_loss_${mode}_run2.play" || { echo "run 2 failed"; exit 1; }
echo "the dock won as its display went kept its end ($mode)"
