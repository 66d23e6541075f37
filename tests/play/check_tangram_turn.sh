#!/usr/bin/env bash
# The tangram's item animation on screen: checks/tangram_turn.play clicks the roof piece,
# which the "rotate" animation turns a quarter. Half way through the turn the roof must look
# like neither its start nor its end, and at the end it must differ from its start.
#
#   check_tangram_turn.sh <play_runner> <data folder> <output folder> <tests/play folder>
set -u
runner=$1
data=$2
out=$3
play=$4
if [ -z "${DISPLAY:-}" ]; then echo "no display: skipped"; exit 77; fi
rm -rf "$out"
mkdir -p "$out"
"$runner" --data "$data" --shots "$out" "$play/checks/tangram_turn.play" ||
  { echo "the scenario failed"; exit 1; }
PYTHONPATH="$play" python3 - "$out" <<'PY' || exit 1
import sys

from shot_pixels import distance, region as area

def roof(path):
    # The roof piece lies around (175, 538) of the 1024 x 768 game area.
    return area(path, 105, 468, 245, 608)

shots = sys.argv[1]
before = roof(shots + "/roof_before.png")
turning = roof(shots + "/roof_turning.png")
upright = roof(shots + "/roof_upright.png")
print("the roof half way: %.1f from its start, %.1f from its end; the end %.1f from the start"
      % (distance(turning, before), distance(turning, upright), distance(upright, before)))
if distance(upright, before) < 3:
    sys.exit("the click did not turn the roof")
if distance(turning, before) < 3 or distance(turning, upright) < 3:
    sys.exit("the turn was not animated: half way the roof is at its start or its end")
PY
echo "the roof turned through the item animation (screenshots in $out)"
