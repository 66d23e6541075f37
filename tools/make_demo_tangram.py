#!/usr/bin/env python3
"""Draws the demo tangram's shapes into data/tangram/ (standard library only): a 64-pixel
square and a right triangle (its lower-left half), white with a dark rim so the minigame's
tints show, and the puzzle hall's item that opens the tangram."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_demo_images import write_png  # noqa: E402

SIZE = 64
CLEAR = (0, 0, 0, 0)
RIM = (40, 40, 60, 255)
FILL = (255, 255, 255, 255)


def shape(inside, rim):
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            if not inside(x, y):
                row.append(CLEAR)
            elif rim(x, y):
                row.append(RIM)
            else:
                row.append(FILL)
        rows.append(row)
    return rows


def square_rim(x, y):
    return x < 2 or y < 2 or x >= SIZE - 2 or y >= SIZE - 2


def tri_inside(x, y):
    return x <= y


def tri_rim(x, y):
    return x < 2 or y >= SIZE - 2 or y - x < 3


def hall_item():
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            if x < 4 or y < 4 or x >= SIZE - 4 or y >= SIZE - 4:
                row.append((90, 60, 30, 255))
            elif x <= y and x < 32:
                row.append((230, 80, 80, 255))
            elif x >= 32 and y >= 32:
                row.append((80, 160, 230, 255))
            elif y < 32 and x >= 32 and (x - 32) >= y - 4:
                row.append((240, 200, 60, 255))
            else:
                row.append((245, 238, 220, 255))
        rows.append(row)
    return rows


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "tangram")
    os.makedirs(root, exist_ok=True)
    write_png(os.path.join(root, "tan_square.png"), SIZE, SIZE, shape(lambda x, y: True, square_rim))
    write_png(os.path.join(root, "tan_tri.png"), SIZE, SIZE, shape(tri_inside, tri_rim))
    write_png(os.path.join(root, "hall_tangram.png"), SIZE, SIZE, hall_item())


if __name__ == "__main__":
    main()
