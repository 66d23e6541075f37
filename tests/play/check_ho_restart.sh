#!/usr/bin/env bash
# Two runs of the real program on one save folder (play_runner --save-dir):
#  1. checks/ho_restart_run1.play makes a profile, opens the demo room's search, finds the cup
#     and the clock, and closes the window with the search still open;
#  2. checks/ho_restart_run2.play takes that profile and opens the search again: the cup and
#     the clock must still be found, so run 2's picture of their places must be nearer to run
#     1's after the finds than to run 1's before them.
#
#   check_ho_restart.sh <play_runner> <data folder> <output folder> <tests/play folder>
set -u
runner=$1
data=$2
out=$3
play=$4
if [ -z "${DISPLAY:-}" ]; then echo "no display: skipped"; exit 77; fi
rm -rf "$out"
mkdir -p "$out"
"$runner" --data "$data" --save-dir "$out/save" --shots "$out/run1" \
  "$play/checks/ho_restart_run1.play" || { echo "run 1 failed"; exit 1; }
"$runner" --data "$data" --save-dir "$out/save" --shots "$out/run2" \
  "$play/checks/ho_restart_run2.play" || { echo "run 2 failed"; exit 1; }
PYTHONPATH="$play" python3 - "$out" <<'PY' || exit 1
import sys

from shot_pixels import distance, region

out = sys.argv[1]
for name, box in (("cup", (474, 400, 530, 456)), ("clock", (684, 154, 740, 210))):
    before = region(out + "/run1/search_open.png", *box)
    found = region(out + "/run1/search_half_found.png", *box)
    now = region(out + "/run2/search_reopened.png", *box)
    to_found, to_before = distance(now, found), distance(now, before)
    print("run 2's %s: %.1f from run 1's found one, %.1f from its unfound one"
          % (name, to_found, to_before))
    if distance(before, found) < 5:
        sys.exit("run 1 did not find the %s" % name)
    if to_found >= to_before:
        sys.exit("the %s found in run 1 is back in run 2" % name)
PY
echo "the search's finds of run 1 came back in run 2 (screenshots in $out)"
