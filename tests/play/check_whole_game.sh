#!/usr/bin/env bash
# The whole game as a player meets it, in two runs of the real program on one save folder
# (play_runner --save-dir), every step by a click where the thing is drawn:
#  1. checks/whole_game_run1.play starts from a fresh save: a new player, the play mode, the
#     opening story, the map, the shop (the dog chosen), the map's reveal, then the dock
#     shop's customers, the harbour room's search (with the key, the chest and the inventory
#     bar) and its story, and the market's picky customers, each from its node on the map;
#     then the window is closed: the game saves as it quits;
#  2. checks/whole_game_run2.play starts again and finds that progress on the map (the
#     lighthouse is the current node), plays the lighthouse, its end dialog, the completion
#     and the summary, the closing story and the credits, back to the main menu.
#
#   check_whole_game.sh <play_runner> <data folder> <output folder> <tests/play folder>
set -u
runner=$1
data=$2
out=$3
play=$4
if [ -z "${DISPLAY:-}" ]; then echo "no display: skipped"; exit 77; fi
rm -rf "$out"
mkdir -p "$out"
"$runner" --data "$data" --save-dir "$out/save" --shots "$out/run1" --max-frames 9000 \
  "$play/checks/whole_game_run1.play" || { echo "run 1 failed"; exit 1; }
[ -n "$(ls -A "$out/save/data-home" 2>/dev/null)" ] || { echo "run 1 saved nothing"; exit 1; }
"$runner" --data "$data" --save-dir "$out/save" --shots "$out/run2" --max-frames 4000 \
  "$play/checks/whole_game_run2.play" || { echo "run 2 failed"; exit 1; }
echo "a new player played every level to the credits over a quit and a restart (screenshots in $out)"
