#!/usr/bin/env bash
# Starts the game program on the demo data on an X server of its own with no sound device it
# can open (SDL given an audio driver that does not exist, as on a machine without a sound
# card), waits for its main menu and closes it: the terminal and the log must each say once
# that no sound device was found, and the game must run on, silent.
#
#   check_no_sound_device.sh <program> <data folder>
set -u
program=$1
data=$2
if ! command -v Xvfb > /dev/null; then echo "no Xvfb: skipped"; exit 77; fi
work=$(mktemp -d)
server=
game=
cleanup() {
  [ -n "$game" ] && kill -KILL "$game" 2>/dev/null
  if [ -n "$server" ]; then
    kill -KILL "$server" 2>/dev/null
    wait "$server" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/server.log" &
server=$!
for _ in $(seq 200); do
  [ -s "$work/display" ] && break
  sleep 0.05
done
[ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/server.log"; exit 1; }
mkdir -p "$work/data-home" "$work/runtime"
chmod 700 "$work/runtime"
folder="$work/data-home/Quillet/CUCA"
(cd "$data" && DISPLAY=":$(head -n 1 "$work/display")" SDL_AUDIODRIVER=no_such_driver \
   XDG_DATA_HOME="$work/data-home" XDG_RUNTIME_DIR="$work/runtime" exec "$program") \
  > "$work/out.txt" 2>&1 &
game=$!
for _ in $(seq 600); do
  grep -qs "Entering game state MainMenu" "$folder/cuca.log" && break
  kill -0 "$game" 2>/dev/null || { echo "the program ended early"; tail -20 "$work/out.txt"; exit 1; }
  sleep 0.5
done
grep -qs "Entering game state MainMenu" "$folder/cuca.log" ||
  { echo "the main menu was not reached"; exit 1; }
# A few seconds of the menu and its music, which has no device to go to.
sleep 3
kill -0 "$game" 2>/dev/null || { echo "the program ended without its sound"; exit 1; }
kill -TERM "$game"
wait "$game" 2>/dev/null
game=
line="No sound device was found: the game plays without sound"
told_terminal=$(grep -c "$line" "$work/out.txt")
told_log=$(grep -c "$line" "$folder/cuca.log")
echo "the terminal told it $told_terminal time(s), the log $told_log time(s)"
[ "$told_terminal" = 1 ] || { echo "the terminal must be told once"; exit 1; }
[ "$told_log" = 1 ] || { echo "the log must tell it once"; exit 1; }
