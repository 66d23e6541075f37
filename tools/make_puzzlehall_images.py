#!/usr/bin/env python3
"""Draws the puzzle hall's pictures into data/rooms/ and the swap minigames' pictures into
data/swap/ (power-of-two sizes, standard library only)."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_demo_images import write_png  # noqa: E402
from make_demo_room_images import shape, shade  # noqa: E402


def hall_background(width, height, used):
    """A panelled hall: a warm wall with tall arched windows over a chequered floor, drawn into
    the top `used` rows; the rest stays dark."""
    rows = []
    for y in range(height):
        if y >= used:
            rows.append([(20, 20, 30, 255)] * width)
            continue
        v = y / used
        row = []
        for x in range(width):
            u = x / width
            if v < 0.66:
                px = (int(120 - 40 * v), int(90 - 30 * v), int(70 - 20 * v))
                if (x // 128) % 2 == 0:
                    px = tuple(c + 8 for c in px)
                cu = (x % 256) / 256.0
                window = abs(cu - 0.5) < 0.18 and 0.12 < v < 0.5
                arch = (cu - 0.5) ** 2 + ((v - 0.12) * 2.0) ** 2 < 0.18 ** 2
                if window or arch:
                    glow = 0.5 + 0.5 * math.sin(u * 9.0)
                    px = (int(60 + 30 * glow), int(80 + 40 * glow), int(140 + 40 * glow))
                    if abs(cu - 0.5) < 0.008 or abs(v - 0.3) < 0.004:
                        px = (60, 45, 35)
                if abs(v - 0.64) < 0.02:
                    px = (70, 50, 35)
            else:
                dark = ((x // 64) + int((v - 0.66) * 30)) % 2
                px = (150, 140, 125) if dark else (95, 85, 75)
            row.append(px + (255,))
        rows.append(row)
    return rows


def easel(u, v):
    board = 0.12 < u < 0.88 and 0.05 < v < 0.6
    legs = v >= 0.6 and (abs(u - (0.3 - 0.15 * (v - 0.6))) < 0.04
                         or abs(u - (0.7 + 0.15 * (v - 0.6))) < 0.04)
    return board or legs


def easel_fill(u, v):
    if 0.16 < u < 0.84 and 0.09 < v < 0.56:
        return picture_pixel((u - 0.16) / 0.68, (v - 0.09) / 0.47)
    return shade((140, 95, 55), v)


def picture_pixel(u, v):
    """The swap picture: a sunset over the sea with a sailing boat, bold enough that each of
    nine tiles reads on its own (a sun, a horizon, a hull, a sail, a numbered rim)."""
    if v < 0.55:
        t = v / 0.55
        px = [int(250 - 60 * t), int(180 - 100 * t), int(90 + 30 * t)]
        if (u - 0.7) ** 2 + (v - 0.35) ** 2 < 0.018:
            px = [255, 230, 120]
    else:
        wave = 0.5 + 0.5 * math.sin(u * 40.0 + v * 25.0)
        px = [20, int(70 + 30 * wave), int(120 + 40 * wave)]
    hull = 0.18 < u < 0.52 and 0.58 < v < 0.68 and abs(u - 0.35) < 0.17 - (v - 0.58) * 0.8
    sail = 0.34 < u < 0.36 + (0.58 - v) * 0.5 and 0.18 < v < 0.58
    if hull:
        px = [110, 60, 30]
    elif sail:
        px = [245, 245, 235]
    if u < 0.02 or u > 0.98 or v < 0.02 or v > 0.98:
        px = [60, 40, 25]
    return tuple(px) + (255,)


def swap_tile(col, row, size=128):
    """One tile of the 3-by-3 picture, with a corner mark so that a turned tile shows it."""
    rows = []
    for y in range(size):
        line = []
        for x in range(size):
            u = (col * size + x + 0.5) / (3 * size)
            v = (row * size + y + 0.5) / (3 * size)
            px = picture_pixel(u, v)
            if x < 12 and y < 12:
                px = (250, 250, 250, 255)
            if x < 2 or y < 2 or x >= size - 2 or y >= size - 2:
                px = (30, 25, 20, 255)
            line.append(px)
        rows.append(line)
    return rows


def disc(colour):
    return lambda u, v: shade(colour, v)


def round_shape(u, v):
    return (u - 0.5) ** 2 + (v - 0.5) ** 2 < 0.2


def weight(u, v):
    return abs(u - 0.5) < 0.2 + 0.25 * v and 0.2 < v < 0.95 or (u - 0.5) ** 2 + (v - 0.15) ** 2 < 0.01


def scale_body(u, v):
    beam = abs(v - 0.2) < 0.03 and 0.05 < u < 0.95
    post = abs(u - 0.5) < 0.03 and 0.2 < v < 0.9
    foot = 0.3 < u < 0.7 and v > 0.9
    pans = any(abs(u - c) < 0.15 and 0.55 < v < 0.62 for c in (0.2, 0.8))
    strings = any(abs(abs(u - c) - (0.6 - v) * 0.35) < 0.01 and 0.2 < v < 0.58 for c in (0.2, 0.8))
    return beam or post or foot or pans or strings


def needle(u, v):
    return abs(u - 0.5) < 0.06 * (1.0 - v) + 0.01 and v < 0.95


def lever(u, v):
    stick = abs(u - 0.5) < 0.08 and 0.1 < v < 0.8
    knob = (u - 0.5) ** 2 + (v - 0.12) ** 2 < 0.02
    base = 0.2 < u < 0.8 and v >= 0.8
    return stick or knob or base


def main():
    base = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
    rooms = os.path.join(base, "rooms")
    swap = os.path.join(base, "swap")
    os.makedirs(rooms, exist_ok=True)
    os.makedirs(swap, exist_ok=True)
    write_png(os.path.join(rooms, "puzzlehall_bg.png"), 1024, 1024,
              hall_background(1024, 1024, 768))
    write_png(os.path.join(rooms, "easel.png"), 128, 128, shape(128, 128, easel, easel_fill))
    # The demo room's picture frame on its right edge: the same easel, small.
    write_png(os.path.join(rooms, "easel_small.png"), 64, 64, shape(64, 64, easel, easel_fill))
    write_png(os.path.join(rooms, "scale_table.png"), 128, 128,
              shape(128, 128, scale_body, disc((180, 150, 60))))
    write_png(os.path.join(rooms, "lamp_rack.png"), 128, 128,
              shape(128, 128, lambda u, v: 0.1 < u < 0.9 and 0.3 < v < 0.9,
                    disc((90, 110, 130))))
    write_png(os.path.join(rooms, "lever_board.png"), 128, 128,
              shape(128, 128, lambda u, v: 0.05 < u < 0.95 and 0.2 < v < 0.95,
                    disc((110, 80, 60))))
    write_png(os.path.join(swap, "swap_board.png"), 512, 512,
              shape(512, 512, lambda u, v: True, lambda u, v: shade((70, 50, 35), v * 0.3)))
    for i in range(9):
        write_png(os.path.join(swap, "swap_%03d.png" % (i + 1)), 128, 128,
                  swap_tile(i % 3, i // 3))
    write_png(os.path.join(swap, "swap_whole.png"), 512, 512,
              [[picture_pixel((x + 0.5) / 512, (y + 0.5) / 512) for x in range(512)]
               for y in range(512)])
    # The gallery's swap boards show the whole picture they open, small.
    write_png(os.path.join(swap, "swap_thumb.png"), 64, 64,
              [[picture_pixel((x + 0.5) / 64, (y + 0.5) / 64) for x in range(64)]
               for y in range(64)])
    write_png(os.path.join(swap, "scale_body.png"), 256, 256,
              shape(256, 256, scale_body, disc((180, 150, 60))))
    write_png(os.path.join(swap, "scale_needle.png"), 16, 128,
              shape(16, 128, needle, disc((200, 40, 40))))
    for name, colour in (("weight_small", (120, 120, 130)), ("weight_big", (80, 80, 90))):
        write_png(os.path.join(swap, name + ".png"), 64, 64,
                  shape(64, 64, weight, disc(colour)))
    for name, colour in (("red", (210, 50, 50)), ("green", (50, 180, 60)),
                         ("blue", (60, 90, 220))):
        write_png(os.path.join(swap, "gem_" + name + ".png"), 64, 64,
                  shape(64, 64, round_shape, disc(colour)))
        write_png(os.path.join(swap, "slot_" + name + ".png"), 64, 64,
                  shape(64, 64, lambda u, v: 0.1 < u < 0.9 and 0.1 < v < 0.9,
                        disc(tuple(c // 2 for c in colour))))
    write_png(os.path.join(swap, "trig_lever.png"), 64, 128,
              shape(64, 128, lever, disc((160, 160, 170))))


if __name__ == "__main__":
    main()
