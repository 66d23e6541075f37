#!/usr/bin/env python3
"""Draws the help pages' demo pictures into data/help/ (256 x 128 PNG, standard library)."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_demo_images import write_png  # noqa: E402

WIDTH, HEIGHT = 256, 128


def canvas(top, bottom):
    rows = []
    for y in range(HEIGHT):
        t = y / (HEIGHT - 1)
        c = tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(3))
        rows.append([c + (255,) for _ in range(WIDTH)])
    return rows


def disc(rows, cx, cy, r, colour, ring=0):
    for y in range(max(0, int(cy - r - 1)), min(HEIGHT, int(cy + r + 2))):
        for x in range(max(0, int(cx - r - 1)), min(WIDTH, int(cx + r + 2))):
            d = math.hypot(x - cx, y - cy)
            if d <= r and (ring == 0 or d >= r - ring):
                rows[y][x] = colour + (255,)


def box(rows, x0, y0, x1, y1, colour):
    for y in range(max(0, y0), min(HEIGHT, y1)):
        for x in range(max(0, x0), min(WIDTH, x1)):
            rows[y][x] = colour + (255,)


def line(rows, x0, y0, x1, y1, width, colour):
    steps = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
    for i in range(steps):
        t = i / max(steps - 1, 1)
        disc(rows, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width, colour)


def search():
    """A magnifying glass over a shelf of things."""
    rows = canvas((230, 210, 170), (150, 110, 70))
    box(rows, 20, 90, 236, 96, (90, 60, 35))
    for i, c in enumerate([(200, 60, 50), (60, 120, 190), (220, 190, 60), (90, 160, 90)]):
        box(rows, 36 + i * 50, 62, 60 + i * 50, 90, c)
    disc(rows, 150, 55, 34, (235, 245, 255))
    disc(rows, 150, 55, 34, (60, 50, 40), ring=5)
    line(rows, 175, 80, 205, 112, 5, (60, 50, 40))
    return rows


def inventory():
    """The inventory bar: slots, two of them holding a key and a lantern."""
    rows = canvas((70, 90, 120), (30, 40, 60))
    for i in range(5):
        x = 18 + i * 46
        box(rows, x, 40, x + 40, 88, (120, 90, 60))
        box(rows, x + 3, 43, x + 37, 85, (200, 180, 140))
    disc(rows, 38, 56, 8, (200, 160, 40), ring=3)
    line(rows, 38, 64, 38, 80, 2, (200, 160, 40))
    box(rows, 38, 72, 44, 76, (200, 160, 40))
    box(rows, 76, 52, 94, 80, (250, 220, 120))
    box(rows, 80, 48, 90, 52, (90, 70, 40))
    return rows


def hints():
    """A lantern throwing sparkles: where to look next."""
    rows = canvas((20, 25, 60), (50, 40, 80))
    disc(rows, 128, 64, 30, (255, 220, 120))
    disc(rows, 128, 64, 18, (255, 250, 210))
    for a in range(8):
        ang = a * math.pi / 4
        line(rows, 128 + math.cos(ang) * 38, 64 + math.sin(ang) * 38,
             128 + math.cos(ang) * 52, 64 + math.sin(ang) * 52, 2, (255, 240, 170))
    return rows


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "help")
    if len(sys.argv) > 1:
        root = sys.argv[1]
    os.makedirs(root, exist_ok=True)
    for name, draw in (("help_search.png", search), ("help_inventory.png", inventory),
                       ("help_hints.png", hints)):
        write_png(os.path.join(root, name), WIDTH, HEIGHT, draw())


if __name__ == "__main__":
    main()
