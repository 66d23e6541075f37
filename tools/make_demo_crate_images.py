#!/usr/bin/env python3
"""Draws the quay's crate, and the anchor and compass found in its close-up, into data/rooms/
(plain PNG writer, no third-party modules)."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_demo_images import write_png  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "rooms")
CLEAR = (0, 0, 0, 0)


def crate(size=64):
    """A wooden crate: planks with dark seams and a diagonal brace."""
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            edge = x < 3 or y < 3 or x >= size - 3 or y >= size - 3
            brace = abs(x - y) < 3
            seam = y % 16 == 0
            if edge or brace:
                row.append((90, 56, 24, 255))
            elif seam:
                row.append((110, 70, 32, 255))
            else:
                row.append((170, 118, 60, 255))
        rows.append(row)
    return rows


def anchor(size=64):
    """A dark iron anchor: shank, stock and a curved arm."""
    c = (size - 1) / 2.0
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            dx, dy = x - c, y - c
            shank = abs(dx) < 3 and -26 < dy < 22
            stock = abs(dy + 18) < 3 and abs(dx) < 14
            ring = abs(math.hypot(dx, dy + 26) - 5) < 2
            arm = abs(math.hypot(dx, dy - 4) - 20) < 3 and dy > 8
            row.append((60, 66, 80, 255) if shank or stock or ring or arm else CLEAR)
        rows.append(row)
    return rows


def compass(size=64):
    """A brass compass: a ring, a face and a red needle."""
    c = (size - 1) / 2.0
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            dx, dy = x - c, y - c
            d = math.hypot(dx, dy)
            if d > 28:
                row.append(CLEAR)
            elif d > 23:
                row.append((196, 160, 64, 255))
            elif abs(dx) < 3 - abs(dy) / 10.0 and dy < 0:
                row.append((200, 40, 30, 255))
            elif abs(dx) < 3 - abs(dy) / 10.0:
                row.append((40, 40, 50, 255))
            else:
                row.append((236, 228, 200, 255))
        rows.append(row)
    return rows


def main():
    for name, pixels in (("crate.png", crate()), ("anchor.png", anchor()),
                         ("compass.png", compass())):
        write_png(os.path.join(OUT, name), len(pixels[0]), len(pixels), pixels)


if __name__ == "__main__":
    main()
