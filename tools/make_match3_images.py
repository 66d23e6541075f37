#!/usr/bin/env python3
"""Draws the game's match-3 pictures beside the demo well's (the selected blocks, the tile
layers "_1" and "_2", the editor's tile) and writes the game's demo level."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_demo_images import write_png  # noqa: E402
from make_demo_well_images import COLOURS, SIZE, frame, gem  # noqa: E402

# The board: 8 x 8 cells at columns 7..14, rows 4..11 of the 22 x 17 well (48-pixel cells
# on the 1024 x 768 screen); "2" and "1" are tile layers, "0" a plain board cell.
BOARD = [
    "00000000",
    "00000000",
    "00000000",
    "00000000",
    "00012200",
    "00000000",
    "00000000",
    "00000000",
]
LEFT, TOP = 7, 4


def selected(colour):
    base = gem(colour)
    ring = frame()
    return [[ring[y][x] if ring[y][x][3] else base[y][x] for x in range(SIZE)]
            for y in range(SIZE)]


def tile_layer(layers):
    """A stone slab; a second layer shows darker with a raised rim."""
    shade = (150, 120, 80) if layers == 1 else (110, 80, 50)
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            rim = min(x, y, SIZE - 1 - x, SIZE - 1 - y) < (3 if layers == 1 else 7)
            c = tuple(min(255, v + 40) for v in shade) if rim else shade
            row.append(c + (220,))
        rows.append(row)
    return rows


def editor_tile():
    return [[(255, 255, 255, 160) if min(x, y, SIZE - 1 - x, SIZE - 1 - y) < 2
             else (255, 255, 255, 40) for x in range(SIZE)] for y in range(SIZE)]


def level_text():
    out = ["-- The game's demo match-3 level: an 8 x 8 board in the middle of the screen; the",
           "-- three cells in the middle row carry tile layers (two on the right pair).",
           "Tiles = ", "{ "]
    for r, line in enumerate(BOARD):
        for c, ch in enumerate(line):
            out += ["   { ", "      x = %d," % (LEFT + c), "      y = %d," % (TOP + r),
                    "      ID = %s," % ch, "   }, "]
    out += ["}", "Info = ", "{ ", '   Background = "random",', '   Effect = "none",', "}"]
    return "\n".join(out) + "\n"


def main():
    base = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
    well = os.path.join(base, "well")
    for name, colour in COLOURS.items():
        write_png(os.path.join(well, "block_%s_selected.png" % name), SIZE, SIZE, selected(colour))
    for layers in (1, 2):
        write_png(os.path.join(well, "tile_%d.png" % layers), SIZE, SIZE, tile_layer(layers))
    write_png(os.path.join(well, "editor_tile.png"), SIZE, SIZE, editor_tile())
    with open(os.path.join(base, "levels", "match3_well.lua"), "w") as f:
        f.write(level_text())


if __name__ == "__main__":
    main()
