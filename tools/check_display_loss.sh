#!/usr/bin/env bash
# Starts the game program on the demo data on an X server of its own, waits for its main
# menu, then kills the server, as when the session ends or the display goes away: the program
# must save what a quit saves and end within seconds, not hang or spin on the dead connection.
#
#   check_display_loss.sh <program> <data folder>
set -u
program=$1
data=$2
audio_driver=dummy
source "$(dirname "$0")/game_to_main_menu.sh"
sleep 2
touch "$work/before-loss"
sleep 1
kill -KILL "$server"
wait "$server" 2>/dev/null
server=
lost=$(date +%s.%N)
ended=
# A sanitizer build checks its memory at the end: give it a while, and say how long it took.
for _ in $(seq 200); do
  if ! kill -0 "$game" 2>/dev/null; then ended=yes; break; fi
  sleep 0.1
done
if [ -z "$ended" ]; then
  cpu=$(ps -o %cpu= -p "$game" 2>/dev/null)
  echo "the program still runs 20 s after its display went away (cpu ${cpu:-?} %)"
  tail -5 "$work/out.txt"
  exit 1
fi
wait "$game"
code=$?
game=
python3 -c 'import sys, time; print("the program ended %.1f s after the display went away, exit code %s"
      % (time.time() - float(sys.argv[1]), sys.argv[2]))' "$lost" "$code"
saves=$(find "$folder" -maxdepth 1 -name 'cuca_*.rms' -newer "$work/before-loss")
[ -n "$saves" ] || { echo "no save written after the display went away"; ls -l "$folder"; exit 1; }
echo "saved: $(basename "$saves")"
grep -q "The connection to the display was lost: saving and quitting" "$folder/cuca.log" ||
  { echo "the log does not say why the program ended"; exit 1; }
grep -q "connection to the display was lost" "$work/out.txt" ||
  { echo "the terminal was not told"; exit 1; }
echo "display loss ok"
