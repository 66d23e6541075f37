#!/usr/bin/env bash
# The layout editor on a copy of the demo data (the editor writes into the data folder):
# checks/layout_save.play places three waypoints of the fifth type in the demo room and
# saves the layout with F9, the save dialog answered by a stand-in zenity first on PATH. The
# saved layout must hold the room's waypoints and the three new ones, and the editor opened
# over the room loaded again must show the first of them where it was placed.
#
#   check_layout_save.sh <play_runner> <data folder> <output folder> <tests/play folder>
set -u
runner=$1
data=$2
out=$3
play=$4
if [ -z "${DISPLAY:-}" ]; then echo "no display: skipped"; exit 77; fi
rm -rf "$out"
mkdir -p "$out/bin"
cp -r "$data" "$out/data"
layout="$out/data/layouts/demo_room.lua"
before=$(grep -c "UID" "$layout")
cat > "$out/bin/zenity" <<ZEN
#!/bin/sh
printf '%s\n' "$layout"
ZEN
chmod +x "$out/bin/zenity"
PATH="$out/bin:$PATH" "$runner" --data "$out/data" --shots "$out/shots" \
  "$play/checks/layout_save.play" || { echo "the scenario failed"; exit 1; }
after=$(grep -c "UID" "$layout")
added=$(grep -c "Type = 4," "$layout")
[ "$after" -eq $((before + 3)) ] && [ "$added" -eq 3 ] || {
  echo "the saved layout holds $after waypoints ($added of the fifth type), not $((before + 3))"
  cat "$layout"
  exit 1
}
PYTHONPATH="$play" python3 - "$out/shots" <<'PY' || exit 1
import sys

from shot_pixels import distance, region

# The first placed waypoint's mark and number, at (300, 420).
shots = sys.argv[1]
box = (292, 400, 360, 430)
before = region(shots + "/editor_open.png", *box)
placed = region(shots + "/waypoints_placed.png", *box)
again = region(shots + "/reopened.png", *box)
print("the reloaded room's editor: %.1f from the placed waypoint, %.1f from before it"
      % (distance(again, placed), distance(again, before)))
if distance(placed, before) < 3:
    sys.exit("placing the waypoint changed nothing on screen")
if distance(again, placed) >= distance(again, before):
    sys.exit("the room loaded again does not show the saved waypoint")
PY
echo "saved and loaded again: $after waypoints"
