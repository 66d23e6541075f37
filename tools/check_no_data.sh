#!/usr/bin/env bash
# The program started without its data:
#  1. --data names a folder without the data: the player is told (a message box; without a
#     desktop its text goes to standard error) and the program exits non-zero at once;
#  2. started from a folder without the data and no --data: the data beside the program is
#     found and the game runs (a few frames, then it ends on its own).
#
#   check_no_data.sh <cuca> <output folder>
set -u
cuca=$1
out=$2
rm -rf "$out"
mkdir -p "$out/empty" "$out/home"
cd "$out/empty" || exit 1
env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME="$out/home" "$cuca" --data "$out/empty" \
  > "$out/nodata.out" 2>&1
code=$?
cat "$out/nodata.out"
[ $code -ne 0 ] || { echo "the program started without data (exit 0)"; exit 1; }
grep -q "message box.*data (config.ini) was not found in $out/empty" "$out/nodata.out" ||
  { echo "no message names the missing data"; exit 1; }
if [ -z "${DISPLAY:-}" ]; then echo "no display: the second start skipped"; exit 0; fi
own_display=()
if command -v xvfb-run > /dev/null; then own_display=(xvfb-run -a -s "-screen 0 1280x1024x24"); fi
mkdir -p "$out/runtime"
chmod 700 "$out/runtime"
VANTOR_FRAMES=5 XDG_DATA_HOME="$out/home" XDG_RUNTIME_DIR="$out/runtime" SDL_AUDIODRIVER=dummy \
  "${own_display[@]}" "$cuca" > "$out/found.out" 2>&1
code=$?
[ $code -eq 0 ] || { cat "$out/found.out"; echo "the start beside the data failed ($code)"; exit 1; }
grep -q "LUA Script loaded from config.ini" "$out/home/Quillet/CUCA/cuca.log" ||
  { echo "config.ini was not read"; exit 1; }
echo "a start without data is told and ends; the data beside the program is found"
