#!/usr/bin/env bash
# Starts the game program on the demo data for 2000 frames in a fresh save and runtime folder
# (far more than the loading and the fade into the main menu take on an idle machine, so that
# a busy one still gets there), and checks that its sound system started with the demo's sound
# bank and that its first screen, the main menu reached after the loading screen, was drawn:
# its panel must show in the saved screenshot, and over it, as a fresh save has no player yet,
# the box that asks for the first player's name. Run under a display (xvfb-run).
set -eu
program=$1
data=$2
if [ -z "${DISPLAY:-}" ]; then echo "no display: skipped"; exit 77; fi
# A display of its own where xvfb-run exists: on a display shared with other tests their
# windows take the focus, and the game waits while its window is inactive.
own_display=()
if command -v xvfb-run > /dev/null; then own_display=(xvfb-run -a -s "-screen 0 1280x1024x24"); fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data-home" "$work/runtime"
chmod 700 "$work/runtime"
# SDL's dummy audio driver stands in for a sound card, so the sound system starts.
(cd "$data" && SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$work/data-home" XDG_RUNTIME_DIR="$work/runtime" \
   VANTOR_FRAMES=2000 VANTOR_SCREENSHOT="$work/shot" "${own_display[@]}" "$program" > "$work/out.txt" 2>&1) || {
  echo "the program failed"; tail -20 "$work/out.txt"; exit 1; }
test -f "$work/data-home/Quillet/CUCA/cuca.log" || { echo "no log in the save folder"; exit 1; }
grep -q "Entering game state MainMenu" "$work/data-home/Quillet/CUCA/cuca.log" ||
  { echo "the first state was not entered"; exit 1; }
log="$work/data-home/Quillet/CUCA/cuca.log"
# The splash pages come first; their file must have loaded (they are short, so the first
# screen still follows within the run).
if grep -q "Unable to load bootloader files" "$log"; then echo "the splash pages did not load"; exit 1; fi
if grep -q "Unable to load BASS sound system" "$log"; then echo "the sound system did not start"; exit 1; fi
grep -Eq "Audio files [1-9][0-9]*\(" "$log" || { echo "the sound bank was not loaded"; exit 1; }
# The first loading screen's bar counts every frame it draws against 14 steps: the log gives
# the count before the screens are made, at least the three redraws of the bar itself.
units=$(grep -Eo "Loading units : [0-9]+, total units [0-9]+" "$log" | head -1 | tr -dc '0-9 ' | xargs)
set -- $units
if [ $# -ne 2 ] || [ "$2" -ne 14 ] || [ "$1" -lt 3 ]; then
  echo "the first loading bar did not count its frames against 14 steps: ${units:-not logged}"; exit 1
fi
python3 - "$work/shot.bmp" <<'PY'
import struct, sys
d = open(sys.argv[1], "rb").read()
off = struct.unpack_from("<I", d, 10)[0]
w, h = struct.unpack_from("<ii", d, 18)
bpp = struct.unpack_from("<H", d, 28)[0] // 8
stride = (w * bpp + 3) & ~3
def at(x, y):
    row = y if h < 0 else abs(h) - 1 - y
    i = off + row * stride + x * bpp
    b, g, r = d[i], d[i + 1], d[i + 2]
    return r, g, b
def bright(x0, y0, x1, y1, level=150):
    n = 0
    for y in range(y0, y1, 2):
        for x in range(x0, x1, 2):
            n += max(at(x, y)) > level
    return n
# Fractions of the game area, letter-boxed or not: the screenshot is the game area's size.
sx, sy = w / 1024.0, abs(h) / 768.0
checks = {
    # The panel may still be fading in from black: lit, not necessarily bright.
    "main menu panel":
        bright(int(380 * sx), int(200 * sy), int(640 * sx), int(260 * sy), 20) > 3000,
    "new player's box": bright(int(330 * sx), int(240 * sy), int(700 * sx), int(290 * sy)) > 3000,
    "dark screen beside it": bright(int(20 * sx), int(100 * sy), int(300 * sx), int(700 * sy)) < 100,
}
bad = [k for k, ok in checks.items() if not ok]
if bad:
    sys.exit("not drawn: " + ", ".join(bad))
PY
echo "first screen ok"
