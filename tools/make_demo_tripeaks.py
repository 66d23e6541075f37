#!/usr/bin/env python3
"""Draws the demo tripeaks cards (back, shadow, selection frame, 52 faces and the felt),
puts the faces' entries into the sprite file and writes the three-peaks board."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_demo_images import write_png  # noqa: E402

# Pictures are 64 x 64 (power-of-two textures); the card fills the middle 48 x 64.
W, H = 64, 64
MX = 8
SUITS = [(200, 30, 40), (30, 30, 40), (200, 30, 40), (30, 30, 40)]
# 3 x 5 glyphs, rows top to bottom.
GLYPHS = {
    "A": ["010", "101", "111", "101", "101"], "2": ["111", "001", "111", "100", "111"],
    "3": ["111", "001", "111", "001", "111"], "4": ["101", "101", "111", "001", "001"],
    "5": ["111", "100", "111", "001", "111"], "6": ["111", "100", "111", "101", "111"],
    "7": ["111", "001", "010", "010", "010"], "8": ["111", "101", "111", "101", "111"],
    "9": ["111", "101", "111", "001", "111"], "1": ["010", "110", "010", "010", "111"],
    "0": ["111", "101", "101", "101", "111"], "J": ["001", "001", "001", "101", "111"],
    "Q": ["111", "101", "101", "111", "011"], "K": ["101", "110", "100", "110", "101"],
}
RANKS = ["A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"]
# Suit marks on a 5 x 5 grid: heart, spade, diamond, club.
MARKS = [
    ["01010", "11111", "11111", "01110", "00100"], ["00100", "01110", "11111", "11111", "00100"],
    ["00100", "01110", "11111", "01110", "00100"], ["01110", "01110", "11111", "11111", "00100"],
]


def blank(w, h, colour):
    return [[colour for _ in range(w)] for _ in range(h)]


def rounded(rows, w, h, r=5, mx=MX):
    """Clears the margins left and right and rounds the card's corners."""
    for y in range(h):
        for x in range(w):
            u = x - mx
            cw = w - 2 * mx
            dx = max(r - u, u - (cw - 1 - r), 0)
            dy = max(r - y, y - (h - 1 - r), 0)
            if u < 0 or u >= cw or dx * dx + dy * dy > r * r:
                rows[y][x] = (0, 0, 0, 0)
    return rows


def stamp(rows, pattern, x0, y0, scale, colour):
    for gy, line in enumerate(pattern):
        for gx, bit in enumerate(line):
            if bit != "1":
                continue
            for y in range(scale):
                for x in range(scale):
                    rows[y0 + gy * scale + y][x0 + gx * scale + x] = colour


def face(suit, rank):
    rows = blank(W, H, (250, 248, 240, 255))
    for y in range(H):
        for x in range(W):
            if min(x - MX, y, W - 1 - MX - x, H - 1 - y) < 2:
                rows[y][x] = (120, 120, 120, 255)
    colour = SUITS[suit] + (255,)
    text = RANKS[rank - 1]
    x = MX + 5
    for ch in text:
        stamp(rows, GLYPHS[ch], x, 5, 3, colour)
        x += 12
    stamp(rows, MARKS[suit], 22, 32, 4, colour)
    return rounded(rows, W, H)


def back():
    rows = blank(W, H, (40, 70, 160, 255))
    for y in range(H):
        for x in range(W):
            if min(x - MX, y, W - 1 - MX - x, H - 1 - y) < 3:
                rows[y][x] = (240, 240, 240, 255)
            elif (x + y) % 8 < 2 or (x - y) % 8 < 2:
                rows[y][x] = (70, 110, 200, 255)
    return rounded(rows, W, H)


def shadow():
    return rounded(blank(W, H, (0, 0, 0, 90)), W, H)


def selection():
    """A frame round the card, in the margins and over its edge."""
    rows = blank(W, H, (0, 0, 0, 0))
    for y in range(H):
        for x in range(W):
            if min(x - MX + 4, y, W - 1 - MX + 4 - x, H - 1 - y) < 4:
                rows[y][x] = (255, 220, 40, 255)
    return rounded(rows, W, H, 6, MX - 4)


def felt():
    return [[(30, 100, 50, 255) if (x // 16 + y // 16) % 2 else (34, 108, 55, 255)
             for x in range(1024)] for y in range(1024)]


def hall_icon():
    """Three fanned card backs for the puzzle hall."""
    rows = blank(64, 64, (0, 0, 0, 0))
    for k, x0 in enumerate((4, 18, 32)):
        y0 = 14 - 4 * (k == 1)
        for y in range(y0, y0 + 40):
            for x in range(x0, x0 + 28):
                edge = min(x - x0, y - y0, x0 + 27 - x, y0 + 39 - y) < 2
                rows[y][x] = (240, 240, 240, 255) if edge else (40, 70, 160, 255)
    return rows


def board():
    """Three peaks in four layers; each card is covered by the two half a card below it."""
    c0, r0 = 6, 4
    layers = [
        [c0 + 3 + 6 * p for p in range(3)],
        [c0 + 2 + 2 * k for k in (0, 1, 3, 4, 6, 7)],
        [c0 + 1 + 2 * k for k in range(9)],
        [c0 + 2 * k for k in range(10)],
    ]
    out = ["-- The demo tripeaks board: three peaks of 28 cards in four layers.",
           "TableTop = {", "  Width = 31,", "  Height = 23,", "  Background = \"\",",
           "  Layers = {"]
    for i, columns in enumerate(layers):
        tiles = ", ".join("{ Name = \"card\", Value = 0, X = %d, Y = %d }" % (c, r0 + i)
                          for c in columns)
        out.append("    { LayerID = %d, Tiles = { %s } }," % (i, tiles))
    out += ["  },", "}", ""]
    return "\n".join(out)


BEGIN = "   -- The demo tripeaks card faces."
END = "   -- End of the tripeaks card faces."


def put_sprite_block(path, block):
    """Puts the faces into the shared sprite file, replacing an earlier block of them."""
    with open(path) as f:
        lines = f.read().split("\n")
    if BEGIN in lines and END in lines:
        lines[lines.index(BEGIN):lines.index(END) + 1] = block
    else:
        last = max(i for i, line in enumerate(lines) if line.strip() == "}")
        lines[last:last] = block
    with open(path, "w") as f:
        f.write("\n".join(lines))


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "data")
    pics = os.path.join(data, "tripeaks")
    write_png(os.path.join(pics, "back.png"), W, H, back())
    write_png(os.path.join(pics, "shadow.png"), W, H, shadow())
    write_png(os.path.join(pics, "selection.png"), W, H, selection())
    write_png(os.path.join(pics, "felt.png"), 1024, 1024, felt())
    write_png(os.path.join(pics, "hall_cards.png"), 64, 64, hall_icon())
    block = [BEGIN]
    for suit in range(4):
        for rank in range(1, 14):
            name = "card%03d_%03d" % (suit + 1, rank)
            write_png(os.path.join(pics, name + ".png"), W, H, face(suit, rank))
            block.append("   { Name = \"%s\", ImageFile = \"tripeaks/%s.png\", SpriteC = 1 },"
                         % (name, name))
    block.append(END)
    put_sprite_block(os.path.join(data, "sprites", "sprites.lua"), block)
    with open(os.path.join(data, "levels", "demo_tripeaks.lua"), "w") as f:
        f.write(board())


if __name__ == "__main__":
    main()
