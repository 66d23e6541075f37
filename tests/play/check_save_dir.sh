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
python3 - "$out" <<'PY' || exit 1
import struct, sys, zlib

def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    assert depth == 8 and colour in (2, 6), path
    bpp = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, bpp, rows

def region(path):
    # The drawer's rectangle in the 1024 x 768 game area (the window is that size).
    width, height, bpp, rows = read_png(path)
    sx, sy = width / 1024.0, height / 768.0
    out = []
    for y in range(int(490 * sy), int(560 * sy)):
        row = rows[y]
        for x in range(int(452 * sx), int(572 * sx)):
            out.extend(row[x * bpp:x * bpp + 3])
    return out

def distance(a, b):
    return sum(abs(p - q) for p, q in zip(a, b)) / len(a)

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
for shot in run2/main_menu run2/profile_listed run2/drawer_open; do
  [ -f "$out/$shot.png" ] || { echo "$shot.png is missing"; exit 1; }
done
echo "the profile and the open drawer of run 1 came back in run 2 (screenshots in $out)"
