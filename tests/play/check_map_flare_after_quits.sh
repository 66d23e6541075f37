#!/usr/bin/env bash
# The map's flare after three starts left midway, on one save folder (play_runner --save-dir):
#  1. checks/map_flare_quits_run1.play: a new player, who has visited the shop, wins the
#     harbour and closes the window a third of a second after the last find;
#  2. checks/map_flare_quits_run2.play: Play plays the harbour's story, closed two seconds in;
#  3. checks/map_flare_quits_run3.play: Play leads to the shop with the harbour's trophy up; a
#     click beside it, and the window closed 20 s later with the box still up;
#  4. checks/map_flare_quits_run4_<window|full_screen>.play, each on a copy of that save: Play,
#     the shop's Map, the map under its mist, a click on the sea and then on the flare: the
#     town is revealed and the program plays on.
#
#   check_map_flare_after_quits.sh <play_runner> <data folder> <output folder> <tests/play folder>
set -u
runner=$1
data=$2
out=$3
play=$4
if [ -z "${DISPLAY:-}" ]; then echo "no display: skipped"; exit 77; fi
rm -rf "$out"
mkdir -p "$out"
for run in 1 2 3; do
  "$runner" --data "$data" --save-dir "$out/save" --shots "$out/run$run" \
    "$play/checks/map_flare_quits_run$run.play" || { echo "run $run failed"; exit 1; }
done
for mode in window full_screen; do
  cp -r "$out/save" "$out/save_$mode"
  "$runner" --data "$data" --save-dir "$out/save_$mode" --shots "$out/run4_$mode" \
    "$play/checks/map_flare_quits_run4_$mode.play" || { echo "run 4 ($mode) failed"; exit 1; }
done
echo "the map's flare revealed the town after a level, a story and a trophy box left by the window's close"
