#!/usr/bin/env python3
"""Draws the completion popup's picture into data/ui_img/completed.png: a gold star on a
night-blue disc, transparent around it, so the fireworks start along the star and the disc.
Standard library only; the PNG writer is the demo image script's."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_demo_images import write_png  # noqa: E402

SIZE = 128
NIGHT = (30, 40, 90)
GOLD = (240, 200, 70)


def inside_star(x, y, cx, cy, outer, inner):
    angle = math.atan2(y - cy, x - cx) + math.pi / 2
    d = math.hypot(x - cx, y - cy)
    sector = (angle % (2 * math.pi / 5)) / (2 * math.pi / 5)
    # Radius of the star's edge at this angle: outer at the points, inner between them.
    edge = inner + (outer - inner) * abs(1.0 - 2.0 * sector)
    return d <= edge


def main():
    c = SIZE / 2
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            px, py = x + 0.5, y + 0.5
            if inside_star(px, py, c, c, SIZE * 0.42, SIZE * 0.18):
                row.append(GOLD + (255,))
            elif math.hypot(px - c, py - c) <= SIZE * 0.47:
                row.append(NIGHT + (255,))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "ui_img",
                       "completed.png")
    write_png(out, SIZE, SIZE, rows)


if __name__ == "__main__":
    main()
