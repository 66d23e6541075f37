#!/usr/bin/env python3
"""Draws the puzzle hall's lock and paint pictures into data/locks/ (plain PNG writer)."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_demo_images import write_png  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "locks")
CLEAR = (0, 0, 0, 0)


def disc(size, body, rim, marks):
    """A round dial; marks is a list of (angle in degrees from the top, colour) pips."""
    c = (size - 1) / 2.0
    r = size / 2.0 - 1
    pips = []
    for angle, colour in marks:
        a = math.radians(angle)
        pips.append((c + math.sin(a) * r * 0.62, c - math.cos(a) * r * 0.62, colour))
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            d = math.hypot(x - c, y - c)
            px = CLEAR
            if d <= r:
                px = rim if d > r - 4 else body
                for pxx, pyy, colour in pips:
                    if math.hypot(x - pxx, y - pyy) <= size * 0.09:
                        px = colour
            row.append(px)
        rows.append(row)
    return rows


def box(w, h, fill, edge, border=4):
    return [[edge if x < border or y < border or x >= w - border or y >= h - border else fill
             for x in range(w)] for y in range(h)]


def pot(size, colour):
    """A paint pot: a grey can with its colour on top."""
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            px = CLEAR
            if size * 0.15 <= x < size * 0.85 and size * 0.2 <= y < size * 0.95:
                px = colour if y < size * 0.42 else (150, 150, 160, 255)
            row.append(px)
        rows.append(row)
    return rows


def main():
    os.makedirs(OUT, exist_ok=True)
    body = (210, 190, 140, 255)
    rim = (90, 70, 40, 255)
    dark = (40, 30, 20, 255)
    # Dial faces 1 to 4: that many pips.
    for n in range(1, 5):
        marks = [(i * 360.0 / n, dark) for i in range(n)] if n > 1 else [(0.0, dark)]
        write_png(os.path.join(OUT, "dial_%d.png" % n), 64, 64, disc(64, body, rim, marks))
    # A wheel with one red pointer at the top, so its turn shows.
    write_png(os.path.join(OUT, "wheel.png"), 64, 64,
              disc(64, body, rim, [(0.0, (200, 30, 30, 255))]))
    # A lever knob in four colours for the switch triggers.
    for n, colour in enumerate([(200, 40, 40, 255), (40, 160, 40, 255), (40, 60, 200, 255),
                                (220, 200, 40, 255)], start=1):
        write_png(os.path.join(OUT, "knob_%d.png" % n), 64, 64, disc(64, colour, rim, []))
    write_png(os.path.join(OUT, "board.png"), 512, 512, box(512, 512, (70, 50, 35, 255), rim, 8))
    write_png(os.path.join(OUT, "tile.png"), 64, 64, box(64, 64, (235, 235, 235, 255),
                                                         (120, 120, 120, 255)))
    for name, colour in [("red", (220, 30, 30, 255)), ("blue", (30, 60, 220, 255)),
                         ("yellow", (230, 210, 30, 255))]:
        write_png(os.path.join(OUT, "pot_%s.png" % name), 64, 64, pot(64, colour))
    write_png(os.path.join(OUT, "hall_lock.png"), 64, 64,
              disc(64, (180, 180, 190, 255), (60, 60, 70, 255), [(0.0, dark), (180.0, dark)]))
    write_png(os.path.join(OUT, "hall_paint.png"), 64, 64, pot(64, (120, 40, 160, 255)))


if __name__ == "__main__":
    main()
