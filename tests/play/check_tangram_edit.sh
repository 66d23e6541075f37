#!/usr/bin/env bash
# The tangram editor on a copy of the demo data (the editors write into the data folder):
# checks/tangram_edit.play cuts a domino from two marked places and saves the level with F9,
# the save dialog answered by a stand-in zenity first on PATH. The saved level must hold a
# fifth piece, and the editor opened over the reloaded level must show it where it was cut.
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
PATH="$out/bin:$PATH" "$runner" --data "$out/data" --shots "$out/shots" \
  "$play/checks/tangram_edit.play" || { echo "the scenario failed"; exit 1; }
pieces=$(grep -c "Elements" "$level")
[ "$pieces" -eq 5 ] || { echo "the saved level holds $pieces pieces, not 5"; cat "$level"; exit 1; }
python3 - "$out/shots" <<'PY' || exit 1
import struct, sys, zlib

def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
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
    # The two cut places, (736, 544) and (800, 544), in the 1024 x 768 game area.
    width, height, bpp, rows = read_png(path)
    sx, sy = width / 1024.0, height / 768.0
    out = []
    for y in range(int(524 * sy), int(564 * sy)):
        row = rows[y]
        for x in range(int(716 * sx), int(820 * sx)):
            out.extend(row[x * bpp:x * bpp + 3])
    return out

def distance(a, b):
    return sum(abs(p - q) for p, q in zip(a, b)) / len(a)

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
