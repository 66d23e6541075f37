#!/usr/bin/env python3
"""Draws the demo puzzle's images into data/puzzle/ (plain PNG writer, no third-party modules)."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_demo_images import write_png  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "puzzle")
CLEAR = (0, 0, 0, 0)


def wheel(size=128):
    """A brass wheel with spokes and a red pointer at the top, so its turn shows."""
    c = (size - 1) / 2.0
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            dx, dy = x - c, y - c
            d = math.hypot(dx, dy) / c
            if d > 1.0:
                row.append(CLEAR)
                continue
            a = math.degrees(math.atan2(dx, -dy)) % 360.0
            if d < 0.55 and abs(dx) < size * 0.06 and dy < 0:
                row.append((210, 40, 30, 255))  # the pointer
            elif d > 0.82 or d < 0.18 or min(a % 60.0, 60.0 - a % 60.0) < 5.0:
                row.append((190, 150, 60, 255))  # rim, hub, spokes
            else:
                row.append((90, 60, 30, 255))
        rows.append(row)
    return rows


def gem(size=64):
    """A green diamond with a light facet."""
    c = (size - 1) / 2.0
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            d = abs(x - c) + abs(y - c)
            if d > c:
                row.append(CLEAR)
            elif x < c and y < c:
                row.append((150, 240, 170, 255))
            else:
                row.append((40, 170, 80, 255))
        rows.append(row)
    return rows


def knob(size=64):
    """A round grey knob with a dark ring."""
    c = (size - 1) / 2.0
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            d = math.hypot(x - c, y - c) / c
            if d > 1.0:
                row.append(CLEAR)
            elif d > 0.8:
                row.append((60, 60, 70, 255))
            else:
                g = int(200 - 60 * d)
                row.append((g, g, g + 20, 255))
        rows.append(row)
    return rows


# 5 x 7 glyphs of the tile letters.
GLYPHS = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "?": ["01110", "10001", "00001", "00110", "00100", "00000", "00100"],
}


def tile(letter, colour, size=64):
    """A square tile with a border and a letter in the middle."""
    glyph = GLYPHS[letter]
    cell = size // 10
    left = (size - 5 * cell) // 2
    top = (size - 7 * cell) // 2
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            gx, gy = (x - left) // cell, (y - top) // cell
            if x < 3 or y < 3 or x >= size - 3 or y >= size - 3:
                row.append((40, 30, 20, 255))
            elif 0 <= gx < 5 and 0 <= gy < 7 and x >= left and y >= top and glyph[gy][gx] == "1":
                row.append((250, 245, 230, 255))
            else:
                row.append(colour + (255,))
        rows.append(row)
    return rows


def main():
    write_png(os.path.join(OUT, "wheel.png"), 128, 128, wheel())
    write_png(os.path.join(OUT, "gem.png"), 64, 64, gem())
    write_png(os.path.join(OUT, "knob.png"), 64, 64, knob())
    write_png(os.path.join(OUT, "tile_a.png"), 64, 64, tile("A", (60, 90, 170)))
    write_png(os.path.join(OUT, "tile_b.png"), 64, 64, tile("B", (170, 70, 60)))
    write_png(os.path.join(OUT, "default.png"), 64, 64, tile("?", (120, 120, 120)))


if __name__ == "__main__":
    main()
