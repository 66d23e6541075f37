#!/usr/bin/env python3
"""Draws the drop shadow laid under an overlay opened with the "shadow" background
(data/ui_img/dropshadow.png, 64 x 64): black, dense in the middle, soft towards every edge,
so that stretched to the overlay's size it shows as a blurred rim (standard library only)."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_demo_images import write_png  # noqa: E402

SIZE = 64
SOFT = 12.0  # pixels of the soft edge
DENSE = 170  # alpha inside


def shadow(x, y):
    edge = min(x + 0.5, y + 0.5, SIZE - x - 0.5, SIZE - y - 0.5)
    t = max(0.0, min(1.0, edge / SOFT))
    t = t * t * (3.0 - 2.0 * t)
    return (0, 0, 0, int(DENSE * t))


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "ui_img")
    os.makedirs(root, exist_ok=True)
    rows = [[shadow(x, y) for x in range(SIZE)] for y in range(SIZE)]
    write_png(os.path.join(root, "dropshadow.png"), SIZE, SIZE, rows)


if __name__ == "__main__":
    main()
