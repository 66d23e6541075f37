#!/usr/bin/env python3
"""Draws the demo match-3 well's pictures (blocks, selection frame, tile, the seventeen
border pieces, a decoration, the room's backdrop and board) and writes its level file."""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_demo_images import write_png  # noqa: E402
from make_demo_room_images import shape, shade  # noqa: E402

SIZE = 64
COLOURS = {
    "blue": (60, 90, 220), "green": (50, 170, 60), "red": (210, 50, 50),
    "yellow": (230, 200, 40), "purple": (150, 60, 190),
}
BORDER = ["l", "r", "t", "b", "corner_tl", "corner_tr", "corner_bl", "corner_br", "u_l", "u_r",
          "u_t", "u_b", "edge_tl", "edge_tr", "edge_bl", "edge_br", "closed"]


def gem(colour):
    def inside(u, v):
        return abs(u - 0.5) + abs(v - 0.5) < 0.42
    return shape(SIZE, SIZE, inside, lambda u, v: shade(colour, v))


def frame():
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            edge = min(x, y, SIZE - 1 - x, SIZE - 1 - y) < 3
            row.append((255, 250, 200, 255) if edge else (0, 0, 0, 0))
        rows.append(row)
    return rows


def tile():
    return [[(70, 60, 80, 200) if (x // 4 + y // 4) % 2 else (80, 70, 92, 200)
             for x in range(SIZE)] for y in range(SIZE)]


def border_piece(name):
    """Wood strips along the sides of the cell that face the board."""
    t = 10
    parts = {
        "l": lambda x, y: x >= SIZE - t, "r": lambda x, y: x < t,
        "t": lambda x, y: y >= SIZE - t, "b": lambda x, y: y < t,
    }

    def corner(cx, cy):
        return lambda x, y: math.hypot(x - cx, y - cy) < t + 4

    pieces = {
        "l": [parts["r"]], "r": [parts["l"]], "t": [parts["b"]], "b": [parts["t"]],
        "corner_tl": [parts["b"], parts["r"]], "corner_tr": [parts["b"], parts["l"]],
        "corner_bl": [parts["t"], parts["r"]], "corner_br": [parts["t"], parts["l"]],
        "u_l": [parts["t"], parts["b"], parts["l"]], "u_r": [parts["t"], parts["b"], parts["r"]],
        "u_t": [parts["l"], parts["r"], parts["t"]], "u_b": [parts["l"], parts["r"], parts["b"]],
        "edge_tl": [corner(0, 0)], "edge_tr": [corner(SIZE, 0)],
        "edge_bl": [corner(0, SIZE)], "edge_br": [corner(SIZE, SIZE)],
        "closed": [parts["l"], parts["r"], parts["t"], parts["b"]],
    }[name]
    return [[shade((140, 95, 50), y / SIZE) if any(p(x, y) for p in pieces) else (0, 0, 0, 0)
             for x in range(SIZE)] for y in range(SIZE)]


def star(u, v):
    a = math.atan2(v - 0.5, u - 0.5)
    r = math.hypot(u - 0.5, v - 0.5)
    return r < 0.25 + 0.2 * abs(math.cos(2.5 * a))


def hall_icon():
    """The puzzle hall's item: a framed 3 x 3 grid of gems."""
    size = 128
    names = ["red", "blue", "green", "yellow", "purple", "red", "green", "blue", "yellow"]
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            if min(x, y, size - 1 - x, size - 1 - y) < 8:
                row.append(shade((140, 95, 50), y / size))
                continue
            cx, cy = (x - 8) // 37, (y - 8) // 37
            u, v = ((x - 8) % 37) / 37.0, ((y - 8) % 37) / 37.0
            if cx < 3 and cy < 3 and abs(u - 0.5) + abs(v - 0.5) < 0.4:
                row.append(shade(COLOURS[names[cy * 3 + cx]], v))
            else:
                row.append((30, 25, 40, 255))
        rows.append(row)
    return rows


def backdrop():
    w, h = 1024, 1024
    return [[shade((40, 70, 90), y / h) for x in range(w)] for y in range(h)]


def board(seed=7):
    """The 8 x 8 colours with no line of three, and one move planted at the bottom left."""
    names = list(COLOURS)
    rng = random.Random(seed)
    grid = [[None] * 8 for _ in range(8)]
    planted = {(0, 7): "red", (1, 7): "red", (2, 7): "green", (3, 7): "red"}
    for y in range(8):
        for x in range(8):
            if (x, y) in planted:
                grid[y][x] = planted[(x, y)]
                continue
            while True:
                c = rng.choice(names)
                row = x >= 2 and grid[y][x - 1] == c and grid[y][x - 2] == c
                col = y >= 2 and grid[y - 1][x] == c and grid[y - 2][x] == c
                below = (x, y + 1) in planted and (x, y + 2) in planted and \
                    planted[(x, y + 1)] == c and planted[(x, y + 2)] == c
                if not row and not col and not below:
                    grid[y][x] = c
                    break
    for y in range(8):
        for x in range(6):
            assert not (grid[y][x] == grid[y][x + 1] == grid[y][x + 2]), (x, y)
    for x in range(8):
        for y in range(6):
            assert not (grid[y][x] == grid[y + 1][x] == grid[y + 2][x]), (x, y)
    return grid


def level_text(grid):
    out = ["-- The demo match-3 board: 8 x 8 tiled cells inside a 10 x 10 well whose outer ring",
           "-- carries the frame. Swapping the green and the red at the bottom left makes a line.",
           "Blocks = ", "{ "]
    for y in range(8):
        for x in range(8):
            out += ["   { ", '      Type = "normal",', '      Color = "%s",' % grid[y][x],
                    "      X = %d," % (x + 1), "      Y = %d," % (y + 1), "      Width = 1,",
                    "      Height = 1,", "   }, "]
    out += ["}", "", "Decorations = ", "{ "]
    for image, x, y, layer in (("well_deco_star", 0, 0, 5), ("well_deco_star", 9, 9, 1)):
        out += ["   { ", '      Image = "%s",' % image, "      X = %d," % x, "      Y = %d," % y,
                "      OffsetX = 0.000000,", "      OffsetY = 0.000000,",
                "      Layer = %d," % layer, "      Rotation = 0,", "   }, "]
    out += ["}", "", "Tiles = ", "{ "]
    for y in range(1, 9):
        for x in range(1, 9):
            out += ["   { ", "      x = %d," % x, "      y = %d," % y, "      ID = 0,", "   }, "]
    out += ["}", "", "Info = ", "{ ", '   Background = "random",', '   Effect = "none",', "}",
            ""]
    return "\n".join(out) + "\n"


def main():
    base = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
    well = os.path.join(base, "well")
    for name, colour in COLOURS.items():
        write_png(os.path.join(well, "block_%s.png" % name), SIZE, SIZE, gem(colour))
    write_png(os.path.join(well, "block_frame.png"), SIZE, SIZE, frame())
    write_png(os.path.join(well, "tile.png"), SIZE, SIZE, tile())
    for name in BORDER:
        write_png(os.path.join(well, "border_%s.png" % name), SIZE, SIZE, border_piece(name))
    write_png(os.path.join(well, "deco_star.png"), 32, 32,
              shape(32, 32, star, lambda u, v: shade((240, 220, 120), v)))
    write_png(os.path.join(well, "room_bg.png"), 1024, 1024, backdrop())
    write_png(os.path.join(well, "hall_well.png"), 128, 128, hall_icon())
    write_png(os.path.join(well, "board.png"), 512, 512,
              [[(30, 25, 40, 230)] * 512 for _ in range(512)])
    os.makedirs(os.path.join(base, "levels"), exist_ok=True)
    with open(os.path.join(base, "levels", "demo_well.lua"), "w") as f:
        f.write(level_text(board()))


if __name__ == "__main__":
    main()
