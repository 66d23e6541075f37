#!/usr/bin/env bash
# Two runs of the real program on one save folder (play_runner --save-dir):
#  1. checks/colordrop_restart_run1.play makes a profile, opens the puzzle hall's colour drop,
#     paints two tiles and leaves the game half painted, then closes the window;
#  2. checks/colordrop_restart_run2.play takes that profile and opens the colour drop again:
#     both tiles must show run 1's paint, so run 2's picture of them must be nearer to run 1's
#     after painting than to run 1's first look.
#
#   check_colordrop_restart.sh <play_runner> <data folder> <output folder> <tests/play folder>
set -u
runner=$1
data=$2
out=$3
play=$4
if [ -z "${DISPLAY:-}" ]; then echo "no display: skipped"; exit 77; fi
rm -rf "$out"
mkdir -p "$out"
"$runner" --data "$data" --save-dir "$out/save" --shots "$out/run1" \
  "$play/checks/colordrop_restart_run1.play" || { echo "run 1 failed"; exit 1; }
"$runner" --data "$data" --save-dir "$out/save" --shots "$out/run2" \
  "$play/checks/colordrop_restart_run2.play" || { echo "run 2 failed"; exit 1; }
PYTHONPATH="$play" python3 - "$out" <<'PY' || exit 1
import sys

from shot_pixels import distance, region

out = sys.argv[1]
for name, box in (("first tile", (312, 408, 360, 456)), ("second tile", (424, 408, 472, 456))):
    opened = region(out + "/run1/paint_open.png", *box)
    painted = region(out + "/run1/paint_half.png", *box)
    now = region(out + "/run2/paint_reopened.png", *box)
    to_painted, to_opened = distance(now, painted), distance(now, opened)
    print("run 2's %s: %.1f from run 1's painted one, %.1f from its first look"
          % (name, to_painted, to_opened))
    if distance(opened, painted) < 5:
        sys.exit("run 1 did not paint the %s" % name)
    if to_painted >= to_opened:
        sys.exit("the %s painted in run 1 lost its colour in run 2" % name)
PY
echo "the tiles painted in run 1 kept their colours in run 2 (screenshots in $out)"
