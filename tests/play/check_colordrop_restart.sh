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

def region(path, left, top, right, bottom):
    # A rectangle of the 1024 x 768 game area (the window is that size).
    width, height, bpp, rows = read_png(path)
    sx, sy = width / 1024.0, height / 768.0
    out = []
    for y in range(int(top * sy), int(bottom * sy)):
        row = rows[y]
        for x in range(int(left * sx), int(right * sx)):
            out.extend(row[x * bpp:x * bpp + 3])
    return out

def distance(a, b):
    return sum(abs(p - q) for p, q in zip(a, b)) / len(a)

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
