#!/usr/bin/env bash
# The tangram editor on a copy of the demo data (the save dialog writes the level there):
# checks/tangram_edit.play cuts a domino from two marked places and saves the level with F9,
# the save dialog answered by a stand-in zenity first on PATH. The saved level must hold a
# fifth piece, and the editor opened over the reloaded level must show it where it was cut.
# The editor's undo snapshots must lie in the user's save folder, none in the data folder.
#
#   check_tangram_edit.sh <play_runner> <data folder> <output folder> <tests/play folder>
set -u
runner=$1
data=$2
out=$3
play=$4
if [ -z "${DISPLAY:-}" ]; then echo "no display: skipped"; exit 77; fi
rm -rf "$out"
mkdir -p "$out/bin"
cp -r "$data" "$out/data"
level="$out/data/tangram/demo.lua"
cat > "$out/bin/zenity" <<ZEN
#!/bin/sh
printf '%s\n' "$level"
ZEN
chmod +x "$out/bin/zenity"
PATH="$out/bin:$PATH" "$runner" --data "$out/data" --save-dir "$out/save" --shots "$out/shots" \
  "$play/checks/tangram_edit.play" || { echo "the scenario failed"; exit 1; }
[ ! -e "$out/data/autosave" ] || { echo "undo snapshots were written into the data folder:";
  ls "$out/data/autosave"; exit 1; }
snapshots=$(find "$out/save" -path '*/autosave/*' -type f | wc -l)
[ "$snapshots" -gt 0 ] || { echo "no undo snapshot in the save folder"; exit 1; }
pieces=$(grep -c "Elements" "$level")
[ "$pieces" -eq 5 ] || { echo "the saved level holds $pieces pieces, not 5"; cat "$level"; exit 1; }
PYTHONPATH="$play" python3 - "$out/shots" <<'PY' || exit 1
import sys

from shot_pixels import distance, region as area

def region(path):
    # The two cut places, (736, 544) and (800, 544), in the 1024 x 768 game area.
    return area(path, 716, 524, 820, 564)

shots = sys.argv[1]
before = region(shots + "/editor_open.png")
cut = region(shots + "/cut.png")
again = region(shots + "/editor_again.png")
print("the cut places: %.1f from before the cut, %.1f from just after it"
      % (distance(again, before), distance(again, cut)))
if distance(cut, before) < 3:
    sys.exit("cutting the piece changed nothing on screen")
if distance(again, cut) >= distance(again, before):
    sys.exit("the reloaded level does not show the cut piece")
PY
echo "the cut piece was saved and came back with the level (screenshots in $out/shots)"
