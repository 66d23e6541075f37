#!/usr/bin/env bash
# Two runs of the real program on one save folder (play_runner --save-dir):
#  1. checks/save_dir_run1.play makes a profile and opens the demo room's drawer;
#  2. checks/save_dir_run2.play finds that profile listed by the main menu's Players button,
#     and enters the demo room, where the drawer must still stand open: the drawer's part of
#     run 2's screenshot must be nearer to run 1's open drawer than to its closed one.
#
#   check_save_dir.sh <play_runner> <data folder> <output folder> <tests/play folder>
set -u
runner=$1
data=$2
out=$3
play=$4
if [ -z "${DISPLAY:-}" ]; then echo "no display: skipped"; exit 77; fi
rm -rf "$out"
mkdir -p "$out"
"$runner" --data "$data" --save-dir "$out/save" --shots "$out/run1" \
  "$play/checks/save_dir_run1.play" || { echo "run 1 failed"; exit 1; }
[ -n "$(ls -A "$out/save/data-home" 2>/dev/null)" ] || { echo "run 1 saved nothing"; exit 1; }
"$runner" --data "$data" --save-dir "$out/save" --shots "$out/run2" \
  "$play/checks/save_dir_run2.play" || { echo "run 2 failed"; exit 1; }
PYTHONPATH="$play" python3 - "$out" <<'PY' || exit 1
import sys

from shot_pixels import distance, region as area

def region(path):
    # The drawer's rectangle in the 1024 x 768 game area (the window is that size).
    return area(path, 452, 490, 572, 560)

out = sys.argv[1]
opened = region(out + "/run1/drawer_open.png")
shut = region(out + "/run1/drawer_closed.png")
now = region(out + "/run2/drawer_open.png")
to_open, to_shut = distance(now, opened), distance(now, shut)
print("run 2's drawer: %.1f from run 1's open one, %.1f from its closed one" % (to_open, to_shut))
if distance(opened, shut) < 5:
    sys.exit("run 1 did not open the drawer")
if to_open >= to_shut:
    sys.exit("the drawer opened in run 1 is shut again in run 2")
PY
echo "the profile and the open drawer of run 1 came back in run 2 (screenshots in $out)"
