#!/usr/bin/env bash
# The memory a tour of every room of the demo takes: the game (through the scenario runner,
# developer switch on) enters the demo room and then goes to each room of infos/room.lua in
# turn, twice round: the console's ":action" runs GO_ROOM in the current room (the game has no
# ":room"; its rooms change through their own actions). Each room must be reached: the runner
# waits for it to be the state's room, loaded, and the tour fails when one was not. The
# resident set size of the process is read from /proc every half second; the peak and the
# size at points of the run are printed.
# TOUR_SHOTS=DIR keeps the screenshot taken at the end of each round; TOUR_LOG=FILE the
# runner's output.
# Usage: tools/measure_room_tour.sh [build folder] [frames per room], on a display (e.g. under
# tools/with_display.sh).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
frames=${2:-40}
runner="$build/tests/play_runner"
[ -x "$runner" ] || { echo "no scenario runner at $runner" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rooms=$(grep -oE '\{ *Name *= *"[A-Za-z0-9_]+"' "$root/data/infos/room.lua" | sed -E 's/.*"(.*)"/\1/')
script="$work/tour.play"
{
  echo 'profile "Ada"'
  echo 'developer'
  echo 'wait_state 300 MainMenu'
  echo 'wait 200'
  for step in "move 512 300" "down left 512 300" "up left 512 300"; do echo "$step"; echo 'wait 3'; done
  echo 'wait_state 300 demo'
  echo 'wait_widget 300 room_button'
  echo 'wait 120'
  for step in "move 880 390" "down left 880 390" "up left 880 390"; do echo "$step"; echo 'wait 3'; done
  echo 'wait_state 120 demo_room_host'
  echo 'wait 100'
  for round in 1 2; do
    for room in $rooms; do
      echo 'key_down 0x7A'
      echo 'key_up 0x7A'
      echo "type \":action GO_ROOM[$room]\""
      echo 'key_down VK_RETURN'
      echo 'key_up VK_RETURN'
      echo 'key_down 0x7A'
      echo 'key_up 0x7A'
      echo "wait_room 600 $room"
      echo "wait $frames"
    done
    echo 'wait 120'
    if [ -n "${TOUR_SHOTS:-}" ]; then echo "shot round$round"; fi
  done
  echo 'close'
} > "$script"
count=$(echo "$rooms" | wc -w)
echo "== $count rooms, twice round, $frames frames each; $(uptime)"
cd "$root/data"
"$runner" --data "$root/data" --shots "${TOUR_SHOTS:-$work/shots}" --max-frames 100000 --keep-going \
  "$script" > "$work/runner.log" 2>&1 &
pid=$!
peak=0
samples=()
while kill -0 "$pid" 2>/dev/null; do
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
  if [ -n "$rss" ]; then
    samples+=("$rss")
    [ "$rss" -gt "$peak" ] && peak=$rss
  fi
  sleep 0.5
done
runner_status=0
wait "$pid" || runner_status=$?
if [ -n "${TOUR_LOG:-}" ]; then cp "$work/runner.log" "$TOUR_LOG"; fi
n=${#samples[@]}
echo "samples: $n; peak VmRSS: $((peak / 1024)) MiB"
if [ "$n" -ge 4 ]; then
  echo "VmRSS at 1/4, 1/2, 3/4 and the end of the run (MiB):" \
    $((samples[n / 4] / 1024)) $((samples[n / 2] / 1024)) $((samples[3 * n / 4] / 1024)) \
    $((samples[n - 1] / 1024))
fi
# The rooms the tour did not reach, and anything else that went wrong (a console line that
# failed, an ERROR line); the unlooked shots of TOUR_SHOTS aside.
missed=$(grep -oE '^play: step FAILED: .*not met within [0-9]+ frames: wait_room [0-9]+ [A-Za-z0-9_]+' \
  "$work/runner.log" | sed -E 's/.* //' || true)
other=$(grep -E '^play: (step FAILED|unexpected log line|rejected log line)' "$work/runner.log" |
  grep -v 'wait_room' | grep -v 'no check step looks at round' || true)
visits=$((2 * count))
echo "rooms reached: $((visits - $(echo "$missed" | grep -c .))) of $visits visits"
status=0
if [ -n "$missed" ]; then
  echo "not reached:" $missed
  status=1
fi
if [ -n "$other" ]; then
  echo "$other"
  status=1
fi
# Beside those, the runner fails only for the unlooked shots of TOUR_SHOTS.
fatal=$(grep -E '^play: FAILED: ' "$work/runner.log" | grep -v 'no check step looks at round' || true)
if [ "$runner_status" -ne 0 ] && [ "$status" -eq 0 ] &&
  { [ -n "$fatal" ] || ! grep -q '^play: FAILED: ' "$work/runner.log"; }; then
  echo "the runner ended with status $runner_status:"
  tail -20 "$work/runner.log"
  status=1
fi
exit "$status"
