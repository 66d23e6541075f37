#!/usr/bin/env bash
# The program started without its data:
#  1. --data names a folder without the data: the player is told (a message box; without a
#     desktop its text goes to standard error) and the program exits non-zero at once;
#  2. the same start on a desktop 1024 pixels wide: the box, the widest the game shows (a
#     folder name and the advice "cuca --data FOLDER"), fits the screen; its window is
#     measured, then the program is ended;
#  3. started from a folder without the data and no --data: the data beside the program is
#     found and the game runs (a few frames, then it ends on its own). The program is linked
#     into a folder of its own with the data beside it, so this holds for a build folder
#     anywhere.
# Every start is bounded in time: a start that waits for a person fails instead of hanging.
#
#   check_no_data.sh <cuca> <data folder> <output folder>
set -u
cuca=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
data=$(cd "$2" && pwd)
out=$3
tools=$(cd "$(dirname "$0")" && pwd)
title="Curio Caravan 2: Lanternfall"
rm -rf "$out"
mkdir -p "$out/empty" "$out/home" "$out/game"
cd "$out/empty" || exit 1
env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME="$out/home" timeout -k 5 120 "$cuca" \
  --data "$out/empty" > "$out/nodata.out" 2>&1
code=$?
cat "$out/nodata.out"
[ $code -ne 0 ] || { echo "the program started without data (exit 0)"; exit 1; }
[ $code -ne 124 ] || { echo "the start without data did not end"; exit 1; }
grep -q "message box.*data (config.ini) was not found in $out/empty" "$out/nodata.out" ||
  { echo "no message names the missing data"; exit 1; }
if ! command -v Xvfb > /dev/null || ! command -v xwininfo > /dev/null; then
  echo "no Xvfb or xwininfo: the starts on a desktop skipped"
  exit 0
fi

# 2. The box on a 1024-wide screen: its window's width and left edge. The box draws with the
#    X server's core fonts; Xvfb alone has one, "fixed", under names the box does not ask for,
#    so the names it asks for are given to that font here.
mkdir -p "$out/fonts"
echo 0 > "$out/fonts/fonts.dir"
for set in iso10646-1 iso8859-1; do
  echo "-misc-fixed-medium-r-normal--13-120-75-75-c-60-$set" \
    "-misc-fixed-medium-r-semicondensed--13-120-75-75-c-60-iso8859-1"
done > "$out/fonts/fonts.alias"
#    The folder named has a long name, as a player's may: the box names it, and in one line
#    of 6-pixel characters it would not fit.
far="$out/empty/a folder of saved downloads, games and other things kept for later, named at length"
mkdir -p "$far"
# A box that could not be shown at all (the program tells why on standard error) is tried
# again, twice, each failed start shown: the check is of the box's size, and a start on a
# busy machine beside checks that kill their servers once failed to show it.
width=
for attempt in 1 2 3; do
  rm -f "$out/box.info"
  VANTOR_SCREEN=1024x768x24 VANTOR_FONT_PATH="built-ins,$out/fonts" XDG_DATA_HOME="$out/home" \
    bash "$tools/with_display.sh" bash -c '
    "$1" --data "$2" > "$3/box.out" 2>&1 &
    pid=$!
    # A sanitizer build on a loaded machine can take half a minute before its box is up.
    for _ in $(seq 1200); do
      xwininfo -name "$4" > "$3/box.info" 2>/dev/null && break
      kill -0 $pid 2>/dev/null || break
      sleep 0.1
    done
    kill $pid 2>/dev/null
    wait $pid 2>/dev/null
    true' box "$cuca" "$far" "$out" "$title"
  width=$(awk '/^ *Width:/ { print $2 }' "$out/box.info" 2>/dev/null)
  left=$(awk '/Absolute upper-left X:/ { print $4 }' "$out/box.info" 2>/dev/null)
  [ -n "$width" ] && break
  cat "$out/box.out"
  echo "start $attempt: no message box window appeared"
done
[ -n "$width" ] || { echo "no message box window appeared in three starts"; exit 1; }
echo "the box on a 1024-wide screen: $width pixels wide, from x = $left"
[ "$width" -le 1024 ] || { echo "the box ($width pixels) is wider than the screen"; exit 1; }
[ "$left" -ge 0 ] && [ $((left + width)) -le 1024 ] ||
  { echo "the box (x $left, $width pixels) leaves the screen"; exit 1; }

# 3. Beside its data, started elsewhere.
ln "$cuca" "$out/game/cuca" 2>/dev/null || cp "$cuca" "$out/game/cuca" || exit 1
ln -s "$data" "$out/game/data"
mkdir -p "$out/runtime"
chmod 700 "$out/runtime"
VANTOR_FRAMES=5 XDG_DATA_HOME="$out/home" XDG_RUNTIME_DIR="$out/runtime" SDL_AUDIODRIVER=dummy \
  timeout -k 5 240 bash "$tools/with_display.sh" "$out/game/cuca" > "$out/found.out" 2>&1
code=$?
[ $code -eq 0 ] || { cat "$out/found.out"; echo "the start beside the data failed ($code)"; exit 1; }
grep -q "LUA Script loaded from config.ini" "$out/home/Quillet/CUCA/cuca.log" ||
  { echo "config.ini was not read"; exit 1; }
echo "a start without data is told in a box that fits and ends; the data beside the program is found"
