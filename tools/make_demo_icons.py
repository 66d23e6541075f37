#!/usr/bin/env python3
"""Draws the inventory icons of the demo's inventory items into data/ui_img/: a small icon
for the bar ("icon_<item>_sm", with "_<count>" for indexed icons) and a large one for the
cursor ("icon_<item>_lg"). Standard library only; the PNG writer is the demo image script's."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_demo_images import write_png  # noqa: E402

GOLD = (222, 180, 60)
GOLD_DARK = (150, 105, 25)
BUTTON = (70, 120, 200)
BUTTON_DARK = (30, 60, 120)
CLEAR = (0, 0, 0, 0)


def canvas(size):
    return [[CLEAR for _ in range(size)] for _ in range(size)]


def disc(pixels, cx, cy, r, colour, edge=None, edge_width=0.0):
    size = len(pixels)
    for y in range(size):
        for x in range(size):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
            if d <= r:
                c = edge if edge and d > r - edge_width else colour
                pixels[y][x] = c + (255,)


def box(pixels, x0, y0, x1, y1, colour):
    size = len(pixels)
    for y in range(max(0, int(y0)), min(size, int(y1))):
        for x in range(max(0, int(x0)), min(size, int(x1))):
            pixels[y][x] = colour + (255,)


def key_icon(size):
    p = canvas(size)
    s = size / 48.0
    disc(p, 14 * s, 24 * s, 11 * s, GOLD, GOLD_DARK, 2.5 * s)
    disc(p, 14 * s, 24 * s, 4.5 * s, (0, 0, 0))
    # Punch the bow's hole back to transparent.
    for y in range(size):
        for x in range(size):
            if math.hypot(x + 0.5 - 14 * s, y + 0.5 - 24 * s) <= 4.5 * s:
                p[y][x] = CLEAR
    box(p, 24 * s, 21 * s, 45 * s, 27 * s, GOLD)
    box(p, 34 * s, 27 * s, 38 * s, 34 * s, GOLD_DARK)
    box(p, 40 * s, 27 * s, 44 * s, 36 * s, GOLD_DARK)
    return p


def coins_icon(size):
    p = canvas(size)
    s = size / 48.0
    for cx, cy in ((17, 30), (31, 30), (24, 17)):
        disc(p, cx * s, cy * s, 11 * s, GOLD, GOLD_DARK, 2.5 * s)
        disc(p, cx * s, cy * s, 4 * s, GOLD_DARK)
    return p


def one_button(p, cx, cy, r):
    disc(p, cx, cy, r, BUTTON, BUTTON_DARK, r * 0.18)
    for dx, dy in ((-1, -1), (1, -1), (-1, 1), (1, 1)):
        disc(p, cx + dx * r * 0.28, cy + dy * r * 0.28, r * 0.13, BUTTON_DARK)


def buttons_icon(size, count):
    p = canvas(size)
    r = size * (0.34 if count == 1 else 0.22)
    spots = {1: [(0.5, 0.5)], 2: [(0.3, 0.5), (0.7, 0.5)],
             3: [(0.28, 0.65), (0.72, 0.65), (0.5, 0.3)]}[count]
    for fx, fy in spots:
        one_button(p, fx * size, fy * size, r)
    return p


def bell_icon(size):
    # The harbour's reward bell: a brass bell on its crown, with the clapper below the rim.
    p = canvas(size)
    s = size / 48.0
    for y in range(size):
        for x in range(size):
            u, v = (x + 0.5) / s, (y + 0.5) / s
            if 12 <= v <= 36:
                half = 6 + (v - 12) * 0.55 + (4 if v > 32 else 0)
                if abs(u - 24) <= half:
                    edge = abs(u - 24) > half - 1.6 or v > 34.4
                    p[y][x] = (GOLD_DARK if edge else GOLD) + (255,)
    disc(p, 24 * s, 10 * s, 4 * s, GOLD, GOLD_DARK, 1.5 * s)
    disc(p, 24 * s, 39.5 * s, 3.5 * s, GOLD_DARK)
    return p


def gangway_icon(size):
    # The dock's gangway: a plank with cleats, lying aslant as it does on the dock.
    p = canvas(size)
    s = size / 48.0
    wood, dark = (150, 100, 60), (90, 58, 30)
    for y in range(size):
        for x in range(size):
            u, v = (x + 0.5) / s, (y + 0.5) / s
            across = (v - (36 - 0.5 * u)) / 1.12
            if 3 < u < 45 and abs(across) < 6:
                p[y][x] = (dark if abs(across) > 4.5 else wood) + (255,)
    for cu in (10, 19, 28, 37):
        cv = 36 - 0.5 * cu
        box(p, (cu - 1.2) * s, (cv - 5) * s, (cu + 1.2) * s, (cv + 5) * s, dark)
    return p


def rope_icon(size):
    # A coil of rope: three rings of hemp, the end hanging down.
    pixels = canvas(size)
    hemp = (200, 160, 100)
    dark = (120, 85, 40)
    c = size / 2
    for r in (0.42, 0.31, 0.2):
        disc(pixels, c, c * 0.9, size * r, hemp, dark, size * 0.05)
    disc(pixels, c, c * 0.9, size * 0.09, dark)
    for y in range(int(c * 0.9), int(size * 0.97)):
        for x in range(int(size * 0.78), int(size * 0.86)):
            if pixels[y][x] == CLEAR:
                pixels[y][x] = hemp + (255,)
    return pixels


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "data")
    out = os.path.join(root, "ui_img")
    # Power-of-two sizes: the texture loader refuses others.
    icons = {
        "icon_key_sm": (64, key_icon(64)),
        "icon_key_lg": (128, key_icon(128)),
        "icon_coins_sm": (64, coins_icon(64)),
        "icon_coins_lg": (128, coins_icon(128)),
        "icon_buttons_lg": (128, buttons_icon(128, 3)),
        "icon_bell_sm": (64, bell_icon(64)),
        "icon_bell_lg": (128, bell_icon(128)),
        "icon_rmm001_gangway001_sm": (64, gangway_icon(64)),
        "icon_rmm001_gangway001_lg": (128, gangway_icon(128)),
        "icon_rope_sm": (64, rope_icon(64)),
        "icon_rope_lg": (128, rope_icon(128)),
    }
    for n in (1, 2, 3):
        icons["icon_buttons_sm_%d" % n] = (64, buttons_icon(64, n))
    for name, (size, pixels) in sorted(icons.items()):
        write_png(os.path.join(out, name + ".png"), size, size, pixels)


if __name__ == "__main__":
    main()
