#!/usr/bin/env bash
# The harbour level as a player meets it (checks/harbour_level.play), read on screen: the
# search's list panel stands at the right edge, the level's name sits at the top edge (not
# over the room's things), the inventory bar's first slot comes up with the key, and the
# chest opened from it puts its coins there in the key's place.
#
#   check_harbour_level.sh <play_runner> <data folder> <output folder> <tests/play folder>
set -u
runner=$1
data=$2
out=$3
play=$4
if [ -z "${DISPLAY:-}" ]; then echo "no display: skipped"; exit 77; fi
rm -rf "$out"
"$runner" --data "$data" --shots "$out" --max-frames 4500 "$play/checks/harbour_level.play" ||
  { echo "the scenario failed"; exit 1; }
PYTHONPATH="$play" python3 - "$out" <<'PY' || exit 1
import sys

from shot_pixels import distance, region

shots = sys.argv[1]


def mean(pixels):
    return [sum(pixels[i::3]) / (len(pixels) // 3) for i in range(3)]


def beige(pixels):
    r, g, b = mean(pixels)
    return r > 170 and g > 160 and b > 120


def wood(pixels):
    r, g, b = mean(pixels)
    return 70 < r < 125 and 45 < g < 90 and 25 < b < 65 and r > b + 30


failed = []
# The list stands on the dark wood its white entries read on.
listed = region(shots + "/harbour_list.png", 850, 140, 1005, 380)
if not wood(listed):
    failed.append("no list panel at the right edge: mean %s" % mean(listed))
top = region(shots + "/harbour_list.png", 330, 12, 690, 42)
if not beige(top):
    failed.append("no level name at the top edge: mean %s" % mean(top))
low = region(shots + "/harbour_list.png", 330, 606, 690, 640)
if beige(low):
    failed.append("a box still lies over the room at the old level-name place")
slot = (538, 690, 590, 740)
before = region(shots + "/harbour_list.png", *slot)
key = region(shots + "/key_in_bar.png", *slot)
coins = region(shots + "/coins_in_bar.png", *slot)
print("slot: key %.1f from before, coins %.1f from the key" % (distance(key, before),
                                                              distance(coins, key)))
if distance(key, before) < 20:
    failed.append("the inventory bar did not come up with the key")
if distance(coins, key) < 5:
    failed.append("the chest's coins did not take the key's place in the bar")
if failed:
    sys.exit("; ".join(failed))
PY
echo "the harbour level shows its list, its name, the key and the coins"
