#!/usr/bin/env python3
"""Draws the travel map's pictures (room map001, power-of-two sizes) into data/rooms/ and the
game screens' small pictures into data/ui_img/: the sea, clouds, the flare that reveals the
map, the coast, the banner, three looks of each node (visited, current, locked), the play
clock's digits and the harbour trophy (standard library only)."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_demo_images import write_png, segment_lines  # noqa: E402
from make_demo_room_images import shape  # noqa: E402


def sea(width, height, used):
    rows = []
    for y in range(height):
        if y >= used:
            rows.append([(10, 30, 60, 255)] * width)
            continue
        v = y / used
        row = []
        for x in range(width):
            wave = 0.5 + 0.5 * math.sin(x / 23.0 + y / 17.0)
            row.append((int(20 + 20 * v), int(70 + 40 * v + 12 * wave), int(130 + 50 * v + 10 * wave), 255))
        rows.append(row)
    return rows


def clouds(u, v):
    return any((u - cx) ** 2 / rx + (v - cy) ** 2 / ry < 1.0
               for cx, cy, rx, ry in ((0.3, 0.55, 0.05, 0.12), (0.55, 0.45, 0.07, 0.16),
                                      (0.75, 0.6, 0.04, 0.1)))


def flare(size):
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            dx, dy = (x + 0.5) / size - 0.5, (y + 0.5) / size - 0.5
            r = math.hypot(dx, dy)
            ray = abs(math.cos(4.0 * math.atan2(dy, dx))) ** 8
            a = max(0.0, 1.0 - r / 0.18) + max(0.0, (1.0 - r / 0.5)) * ray
            a = min(1.0, a)
            row.append((255, 230, 140, int(255 * a)))
        rows.append(row)
    return rows


def coast(u, v):
    edge = 0.35 + 0.12 * math.sin(u * 9.0) + 0.06 * math.sin(u * 23.0 + 1.0)
    return v > edge and 0.02 < u < 0.98 and v < 0.97


def node(kind):
    colours = {"plain": (120, 150, 190, 255), "current": (250, 200, 60, 255),
               "locked": (90, 90, 90, 255)}
    fill = colours[kind]

    def inside(u, v):
        r = math.hypot(u - 0.5, v - 0.5)
        if kind == "current":
            return r < 0.45
        if kind == "locked":
            return r < 0.38 and not (0.44 < u < 0.56 and 0.3 < v < 0.7)
        return r < 0.38
    return shape(64, 64, inside, lambda u, v: fill)


def digit(d, width=32, height=64):
    rows = [[(20, 20, 30, 255)] * width for _ in range(height)]
    sx, sy = width / 20.0, height / 32.0
    for y in range(height):
        for x in range(width):
            px, py = (x + 0.5) / sx, (y + 0.5) / sy
            dist = 99.0
            for (x1, y1), (x2, y2) in segment_lines(str(d)):
                vx, vy = x2 - x1, y2 - y1
                length = vx * vx + vy * vy
                k = 0.0 if length == 0 else max(0.0, min(1.0, ((px - x1) * vx + (py - y1) * vy) / length))
                dist = min(dist, math.hypot(px - (x1 + k * vx), py - (y1 + k * vy)))
            a = max(0.0, min(1.0, 2.2 - dist))
            if a > 0:
                rows[y][x] = (int(20 + 230 * a), int(20 + 200 * a), int(30 + 120 * a), 255)
    return rows


def trophy(u, v):
    cup = 0.25 < u < 0.75 and 0.15 < v < 0.55 and abs(u - 0.5) < 0.25 - (v - 0.15) * 0.3
    stem = 0.45 < u < 0.55 and 0.55 <= v < 0.8
    base = 0.3 < u < 0.7 and 0.8 <= v < 0.9
    return cup or stem or base


# A 5 x 7 pixel letter for each letter of the map's name on its banner.
BANNER_GLYPHS = {
    "H": ("10001", "10001", "10001", "11111", "10001", "10001", "10001"),
    "A": ("01110", "10001", "10001", "11111", "10001", "10001", "10001"),
    "R": ("11110", "10001", "10001", "11110", "10100", "10010", "10001"),
    "B": ("11110", "10001", "10001", "11110", "10001", "10001", "11110"),
    "O": ("01110", "10001", "10001", "10001", "10001", "10001", "01110"),
    "U": ("10001", "10001", "10001", "10001", "10001", "10001", "01110"),
    "T": ("11111", "00100", "00100", "00100", "00100", "00100", "00100"),
    "W": ("10001", "10001", "10001", "10101", "10101", "10101", "01010"),
    "N": ("10001", "11001", "10101", "10011", "10001", "10001", "10001"),
    " ": ("00000",) * 7,
}


def banner(width=256, height=64, name="HARBOUR TOWN", scale=3):
    """The map's banner: a red cloth with the map's name in pale letters and a dark shadow."""
    rows = shape(width, height, lambda u, v: 0.03 < u < 0.97 and 0.1 < v < 0.9,
                 lambda u, v: (200, 60, 50, 255), edge=(120, 30, 20, 255))
    advance = 6 * scale
    x0 = (width - (len(name) * advance - scale)) // 2
    y0 = (height - 7 * scale) // 2
    for shadow, colour in ((1, (90, 20, 15, 255)), (0, (250, 232, 190, 255))):
        for i, letter in enumerate(name):
            for gy, line in enumerate(BANNER_GLYPHS[letter]):
                for gx, bit in enumerate(line):
                    if bit != "1":
                        continue
                    for dy in range(scale):
                        for dx in range(scale):
                            x = x0 + i * advance + gx * scale + dx + shadow
                            y = y0 + gy * scale + dy + shadow
                            rows[y][x] = colour
    return rows


def main(root):
    rooms = os.path.join(root, "rooms")
    ui = os.path.join(root, "ui_img")
    write_png(os.path.join(rooms, "map001_sea.png"), 1024, 1024, sea(1024, 1024, 768))
    write_png(os.path.join(rooms, "map001_clouds.png"), 256, 128,
              shape(256, 128, clouds, lambda u, v: (240, 240, 250, 255), edge=(200, 200, 215, 255)))
    write_png(os.path.join(rooms, "map001_flare.png"), 64, 64, flare(64))
    write_png(os.path.join(rooms, "map001_coast.png"), 512, 256,
              shape(512, 256, coast, lambda u, v: (int(90 + 60 * v), int(150 - 40 * v), 70, 255)))
    write_png(os.path.join(rooms, "map001_banner.png"), 256, 64, banner())
    for base in ("map001_harbour", "map001_lighthouse"):
        write_png(os.path.join(rooms, base + ".png"), 64, 64, node("plain"))
        write_png(os.path.join(rooms, base + "_current.png"), 64, 64, node("current"))
        write_png(os.path.join(rooms, base + "_locked.png"), 64, 64, node("locked"))
    for d in range(10):
        write_png(os.path.join(ui, "digit_%d.png" % d), 32, 64, digit(d))
    write_png(os.path.join(ui, "trophy_harbour.png"), 128, 128,
              shape(128, 128, trophy, lambda u, v: (230, 180, 40, 255)))
    # The storyboard's blank page. The game names it ".jpg"; pictures are read by their
    # content, so a png under that name serves.
    write_png(os.path.join(ui, "blank_storyboard.jpg"), 64, 64,
              [[(int(42 - 28 * y / 63), int(36 - 24 * y / 63), int(56 - 36 * y / 63), 255)
                for x in range(64)] for y in range(64)])


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "data"))
