#!/usr/bin/env bash
# Clicks given as window-system events at the pixels where the buttons are drawn in the
# window (play_runner --drive with "window_pixels" scenarios): the main menu's Players button,
# the create-profile screen, Play and the first story page's Skip must all be pressed.
# - fullscreen: the full-screen start on a 1024 x 768 desktop with no window manager (Xvfb):
#   the window must cover the desktop exactly, at 0,0, so that the bottom bars are on screen;
#   there the settings' Full screen box asks for a window that does not fit, and neither a
#   click beside that message nor, after its OK, a click on the settings reaches what lies
#   under them;
# - windowed: the windowed start, a 1024 x 768 window;
# - settings: on a 1280 x 1024 desktop the settings' Full screen box switches a window to
#   full screen: the window covers the desktop at 0,0, the game letter-boxed in it, and the
#   clicks after the switch land where the buttons are drawn there.
# Each case runs on an X display of its own of that size; the game window's place and size
# are read from the X server (xwininfo) while it runs.
# The terminal (the run's output) must show no more than a few lines of the log's progress
# levels: those go to the log file only; nor ordinary events (screen shape, focus, the shop
# choice) as warnings.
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
tools=$(cd "$play/../../tools" && pwd)
command -v xwininfo > /dev/null || { echo "no xwininfo (x11-utils): skipped"; exit 77; }
# run_case MODE SCREEN [WM]: the drive script window_click_MODE.play on a display of that
# size (with that window manager running, when given); the X server's geometry of the game
# window, sampled while it runs, goes to geometry.txt.
run_case() {
  mkdir -p "$out/$1${3:+-$3}"
  VANTOR_SCREEN="${2}x24" bash "$tools/with_display.sh" bash -c '
    if [ -n "$5" ]; then
      "$5" > "$3/wm.log" 2>&1 &
      wm=$!
      # On a loaded machine the manager can take seconds to take over the screen; a window
      # mapped before that is placed and sized by no one.
      for _ in $(seq 200); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q "window id" && break
        sleep 0.1
      done
      sleep 0.5
    fi
    "$1" --data "$2" --save-dir "$3/save" --shots "$3" --record "$3/recorded.play" \
      --drive "$4" > "$3/run.log" 2>&1 &
    runner=$!
    while kill -0 "$runner" 2> /dev/null; do
      xwininfo -root -tree 2> /dev/null | grep -F "(\"play_runner\"" | head -1 >> "$3/geometry.txt"
      sleep 0.2
    done
    wait "$runner"
    status=$?
    if [ -n "$5" ]; then kill "$wm" 2> /dev/null; fi
    exit $status' _ "$runner" "$data" "$out/$1${3:+-$3}" "$play/checks/window_click_$1.play" "${3:-}"
}
cases="fullscreen:1024x768 windowed:1280x1024 settings:1280x1024"
# With a window manager too, when one is installed (openbox): the same full-screen cases.
if command -v openbox > /dev/null; then
  cases="$cases fullscreen:1024x768:openbox settings:1280x1024:openbox"
else
  echo "no openbox: the cases under a window manager are left out"
fi
for case in $cases; do
  IFS=: read -r mode screen wm <<< "$case"
  run_case "$mode" "$screen" "$wm" ||
    { tail -n 30 "$out/$mode${wm:+-$wm}/run.log"; echo "the $mode${wm:+ ($wm)} clicks missed their buttons"; exit 1; }
  dir="$out/$mode${wm:+-$wm}"
  log=$(find "$dir/save" -name cuca.log | head -1)
  [ -n "$log" ] || { echo "the $mode run left no log"; exit 1; }
  case $mode in
    fullscreen) grep -q "Init successful with size 1024 x 768 fullscreen!" "$log" ||
      { echo "the full-screen run did not start full screen"; exit 1; } ;;
    windowed|settings) grep -q "Init successful with size 1024 x 768 windowed!" "$log" ||
      { echo "the $mode run did not start windowed"; exit 1; } ;;
  esac
  # The terminal shows warnings, errors and bad data only; the rest is in the log file.
  chatter=$(grep -c -E "\[MSG_(INIT|LOAD|COMMENT|SCRIPT)\]" "$dir/run.log")
  if [ "$chatter" -gt 5 ]; then
    echo "the terminal echoed $chatter lines of the log's progress levels"; exit 1
  fi
  # Ordinary events are no warnings: the screen's shape, the window's focus, and the shop
  # choice, for which the demo has its three shops.
  if grep -E "Detected !|GAINED FOCUS|LOST FOCUS|Not enough shops" "$dir/run.log"; then
    echo "the terminal showed ordinary events as warnings"; exit 1
  fi
  # Full screen: the window's last place and size are the whole desktop.
  if [ "$mode" != windowed ]; then
    last=$(tail -n 1 "$dir/geometry.txt")
    echo "$mode${wm:+ ($wm)} on $screen: $last"
    case "$last" in
      *" ${screen}+0+0 "*) ;;
      *) echo "the $mode window does not cover the $screen desktop at 0,0"; exit 1 ;;
    esac
  fi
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
