#!/usr/bin/env bash
# Clicks given as window-system events at the pixels where the buttons are drawn in the
# window (play_runner --drive with "window_pixels" scenarios), once in full screen and once
# windowed: the main menu's Players button, the create-profile screen, Play and the first
# story page's Skip must all be pressed. Under a display that cannot switch its mode (Xvfb)
# the full-screen start keeps a window smaller than the desktop.
# The first story page must also show its night sky over the whole page, not one small tile
# in the corner on black.
#
#   check_window_clicks.sh <play_runner> <data folder> <output folder> <tests/play folder>
set -u
runner=$1
data=$2
out=$3
play=$4
if [ -z "${DISPLAY:-}" ]; then echo "no display: skipped"; exit 77; fi
rm -rf "$out"
mkdir -p "$out"
for mode in fullscreen windowed; do
  "$runner" --data "$data" --save-dir "$out/$mode/save" --shots "$out/$mode" \
    --record "$out/$mode/recorded.play" --drive "$play/checks/window_click_$mode.play" ||
    { echo "the $mode clicks missed their buttons"; exit 1; }
  log=$(find "$out/$mode/save" -name cuca.log | head -1)
  [ -n "$log" ] || { echo "the $mode run left no log"; exit 1; }
  case $mode in
    fullscreen) grep -q "Init successful with size 1024 x 768 fullscreen!" "$log" ||
      { echo "the full-screen run did not start full screen"; exit 1; } ;;
    windowed) grep -q "Init successful with size 1024 x 768 windowed!" "$log" ||
      { echo "the windowed run did not start windowed"; exit 1; } ;;
  esac
done
PYTHONPATH="$play" python3 - "$out" <<'PY' || exit 1
import sys

from shot_pixels import region

out = sys.argv[1]
for mode in ("fullscreen", "windowed"):
    shot = out + "/" + mode + "/story_page.png"
    # Corners of the page away from the story panel: each must be night sky (dark blue),
    # neither black nor anything else.
    for box in ((40, 40, 140, 140), (860, 40, 980, 140), (860, 300, 980, 400), (40, 300, 140, 400)):
        pixels = region(shot, *box)
        n = len(pixels) // 3
        r, g, b = (sum(pixels[i::3]) / n for i in range(3))
        print("%s %s: mean colour %.0f %.0f %.0f" % (mode, box, r, g, b))
        if not (b > 40 and b > r + 15 and b > g + 10):
            sys.exit("%s: the story page is not covered by its sky at %s" % (mode, box))
PY
echo "every click pressed its button, full screen and windowed (in $out)"
