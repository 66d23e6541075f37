#!/usr/bin/env bash
# The whole game in three runs of the real program on one save folder (play_runner --save-dir):
#  1. checks/whole_game_run1.play starts from a fresh save, makes a player, goes through the
#     opening story to the map, reveals its nodes, plays into the harbour game and quits;
#  2. checks/whole_game_run2.play takes that player again, through the shop (no opening story
#     the second time; the dog is chosen there) and the map, into the harbour game: the cup and
#     the shell found in run 1 must still be gone (run 2's picture of their places nearer to
#     run 1's after the finds than to run 1's before them);
#  3. checks/whole_game_run3.play takes the player once more through the shop to the map and
#     finishes the last game; the closing story and the credits lead back to the main menu.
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
"$runner" --data "$data" --save-dir "$out/save" --shots "$out/run1" \
  "$play/checks/whole_game_run1.play" || { echo "run 1 failed"; exit 1; }
[ -n "$(ls -A "$out/save/data-home" 2>/dev/null)" ] || { echo "run 1 saved nothing"; exit 1; }
"$runner" --data "$data" --save-dir "$out/save" --shots "$out/run2" \
  "$play/checks/whole_game_run2.play" || { echo "run 2 failed"; exit 1; }
"$runner" --data "$data" --save-dir "$out/save" --shots "$out/run3" \
  "$play/checks/whole_game_run3.play" || { echo "run 3 failed"; exit 1; }
PYTHONPATH="$play" python3 - "$out" <<'PY' || exit 1
import sys

from shot_pixels import distance, region

out = sys.argv[1]
# The cup on the table and the shell next to it.
for name, box in (("cup", (474, 404, 528, 460)), ("shell", (604, 410, 656, 462))):
    before = region(out + "/run1/room_after_dialog.png", *box)
    found = region(out + "/run1/shell_found.png", *box)
    again = region(out + "/run2/harbour_again.png", *box)
    to_found, to_before = distance(again, found), distance(again, before)
    print("run 2's %s: %.1f from run 1's after the finds, %.1f from before them"
          % (name, to_found, to_before))
    if distance(before, found) < 5:
        sys.exit("run 1 did not find the " + name)
    if to_found >= to_before:
        sys.exit("the %s found in run 1 is back in run 2" % name)
PY
for shot in run3/credits run3/main_menu; do
  [ -f "$out/$shot.png" ] || { echo "$shot.png is missing"; exit 1; }
done
echo "run 1's finds came back in run 2, and run 3 played to the credits (screenshots in $out)"
