#!/usr/bin/env python3
"""Draws the demo link minigames' pictures into data/links/ (standard library only; every
picture a power of two on each side): six node discs of distinct colours, the ring that
marks the link match's places, two arrow tokens for the maze (pointing up: the maze turns
them to their way), the rope the lines are drawn with and its reddish "_alt" twin, and the
puzzle hall's four items that open the untangle, link match, link puzzle and link maze."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_demo_images import write_png  # noqa: E402

CLEAR = (0, 0, 0, 0)
RIM = (30, 30, 45, 255)
NODE_COLOURS = [
    (230, 80, 80), (240, 170, 50), (240, 230, 80),
    (90, 200, 110), (80, 150, 235), (180, 110, 220),
]


def disc(size, colour, rim=3, radius=24):
    rows = []
    c = (size - 1) / 2.0
    r = radius - 1
    for y in range(size):
        row = []
        for x in range(size):
            d = math.hypot(x - c, y - c)
            if d > r:
                row.append(CLEAR)
            elif d > r - rim:
                row.append(RIM)
            else:
                # A lighter spot up-left gives the disc some roundness.
                lit = max(0.0, 1.0 - math.hypot(x - c * 0.7, y - c * 0.7) / (r * 1.4))
                row.append(tuple(min(255, int(v + (255 - v) * lit * 0.6)) for v in colour) + (255,))
        rows.append(row)
    return rows


def arrow(size, colour, inner=48):
    rows = []
    c = (size - 1) / 2.0
    top = (size - inner) // 2
    for y in range(size):
        row = []
        for x in range(size):
            v = y - top
            head = 0 <= v < inner * 0.5 and abs(x - c) <= (v - 4) * 0.9
            shaft = inner * 0.5 <= v < inner - 4 and abs(x - c) <= inner * 0.16
            if not (head or shaft):
                row.append(CLEAR)
                continue
            edge = (head and abs(x - c) > (v - 4) * 0.9 - 3) or (
                shaft and (abs(x - c) > inner * 0.16 - 2.5 or v >= inner - 6))
            row.append(RIM if edge else colour + (255,))
        rows.append(row)
    return rows


def slot_ring(size, radius=26, width=4, colour=(235, 225, 190, 200)):
    rows = []
    c = (size - 1) / 2.0
    for y in range(size):
        rows.append([colour if abs(math.hypot(x - c, y - c) - radius) <= width / 2 else CLEAR
                     for x in range(size)])
    return rows


def rope(width, height, light, dark):
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            if x == 0 or x == width - 1:
                row.append(dark + (255,))
            elif (x + y // 3) % 4 == 0:
                row.append(dark + (255,))
            else:
                row.append(light + (255,))
        rows.append(row)
    return rows


def hall_icon(points, links, box=(60, 70, 110)):
    size = 64
    rows = [[(235, 228, 210, 255) for _ in range(size)] for _ in range(size)]
    for y in range(size):
        for x in range(size):
            if x < 4 or y < 4 or x >= size - 4 or y >= size - 4:
                rows[y][x] = box + (255,)
    for a, b in links:
        (x0, y0), (x1, y1) = points[a], points[b]
        steps = int(max(abs(x1 - x0), abs(y1 - y0))) * 2 + 1
        for i in range(steps + 1):
            t = i / steps
            x, y = round(x0 + (x1 - x0) * t), round(y0 + (y1 - y0) * t)
            for dx in (-1, 0, 1):
                for dy in (-1, 0, 1):
                    rows[y + dy][x + dx] = (120, 90, 60, 255)
    for i, (px, py) in enumerate(points):
        colour = NODE_COLOURS[i % len(NODE_COLOURS)]
        for y in range(size):
            for x in range(size):
                if math.hypot(x - px, y - py) <= 5:
                    rows[y][x] = colour + (255,)
    return rows


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "links")
    os.makedirs(root, exist_ok=True)
    for i, colour in enumerate(NODE_COLOURS):
        write_png(os.path.join(root, "link_node_%d.png" % (i + 1)), 64, 64, disc(64, colour))
    write_png(os.path.join(root, "link_token_a.png"), 64, 64, arrow(64, (80, 150, 235)))
    write_png(os.path.join(root, "link_token_b.png"), 64, 64, arrow(64, (230, 80, 80)))
    write_png(os.path.join(root, "link_slot.png"), 64, 64, slot_ring(64))
    write_png(os.path.join(root, "link_line.png"), 16, 32, rope(16, 32, (225, 200, 150), (150, 115, 70)))
    write_png(os.path.join(root, "link_line_alt.png"), 16, 32, rope(16, 32, (240, 120, 110), (160, 50, 45)))
    ring = [(32, 14), (48, 26), (44, 48), (20, 48), (16, 26)]
    write_png(os.path.join(root, "hall_untangle.png"), 64, 64,
              hall_icon(ring, [(0, 2), (2, 4), (4, 1), (1, 3), (3, 0)]))
    house = [(32, 12), (16, 28), (48, 28), (16, 50), (48, 50)]
    write_png(os.path.join(root, "hall_linkmatch.png"), 64, 64,
              hall_icon(house, [(0, 1), (0, 2), (1, 2), (1, 3), (2, 4), (3, 4)]))
    grid = [(16, 20), (32, 20), (48, 20), (16, 44), (32, 44)]
    write_png(os.path.join(root, "hall_linkpuzzle.png"), 64, 64,
              hall_icon(grid, [(0, 1), (1, 2), (0, 3), (3, 4), (1, 4)]))
    maze = [(14, 14), (32, 14), (50, 14), (32, 34), (32, 52)]
    write_png(os.path.join(root, "hall_linkmaze.png"), 64, 64,
              hall_icon(maze, [(0, 1), (1, 2), (1, 3), (3, 4)]))


if __name__ == "__main__":
    main()
