#!/usr/bin/env python3
"""Draws the pictures of the demo's memory table and Simon-says lamps into data/collection/
(standard library only): four card faces, one card back, the table's cloth, four lamps, the lamp room's wall and
the lit lamp that opens their room, and each lamp lit."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_demo_images import write_png  # noqa: E402

CARD_W, CARD_H = 64, 128
# The symbols are drawn in square measure on the tall card, so a sun stays round.
ASPECT = CARD_H / CARD_W


def card(symbol, colour):
    rows = []
    for y in range(CARD_H):
        row = []
        for x in range(CARD_W):
            u, v = (x + 0.5) / CARD_W, (y + 0.5) / CARD_H
            edge = x < 3 or y < 3 or x >= CARD_W - 3 or y >= CARD_H - 3
            if edge:
                row.append((60, 40, 20, 255))
            elif symbol(u, v):
                row.append(colour + (255,))
            else:
                row.append((245, 238, 220, 255))
        rows.append(row)
    return rows


def sun(u, v):
    r = math.hypot(u - 0.5, (v - 0.5) * ASPECT)
    a = math.atan2(v - 0.5, u - 0.5)
    return r < 0.2 or (r < 0.36 and math.cos(a * 8) > 0.6)


def moon(u, v):
    x, y = u - 0.5, (v - 0.5) * ASPECT
    return math.hypot(x, y) < 0.3 and math.hypot(x - 0.14, y - 0.06) > 0.24


def star(u, v):
    x, y = u - 0.5, (v - 0.5) * ASPECT
    r, a = math.hypot(x, y), math.atan2(y, x) + math.pi / 2
    return r < 0.14 + 0.18 * (0.5 + 0.5 * math.cos(5 * a))


def leaf(u, v):
    x, y = u - 0.5, (v - 0.5) * ASPECT
    a, b = (x + y) * 0.7071, (y - x) * 0.7071
    return a * a / 0.09 + b * b / 0.02 < 1.0 or (abs(a + b) < 0.02 and 0 < y < 0.3)


def back():
    rows = []
    for y in range(CARD_H):
        row = []
        for x in range(CARD_W):
            edge = x < 3 or y < 3 or x >= CARD_W - 3 or y >= CARD_H - 3
            check = ((x // 12) + (y // 12)) % 2 == 0
            row.append((60, 40, 20, 255) if edge else ((50, 70, 150, 255) if check else (90, 110, 190, 255)))
        rows.append(row)
    return rows


def flat(width, height, top, bottom):
    rows = []
    for y in range(height):
        t = y / max(1, height - 1)
        c = tuple(int(a + (b - a) * t) for a, b in zip(top, bottom)) + (255,)
        rows.append([c] * width)
    return rows


def lamp(colour, lit, size=128):
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            r = math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2) / (size / 2)
            if r > 0.95:
                row.append((0, 0, 0, 0))
            elif r > 0.85:
                row.append((40, 30, 20, 255))
            else:
                k = (1.2 - 0.5 * r) if lit else 0.6
                row.append(tuple(min(255, int(c * k)) for c in colour) + (255,))
        rows.append(row)
    return rows


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "collection")
    faces = {"sun": (sun, (230, 160, 30)), "moon": (moon, (90, 90, 160)),
             "star": (star, (200, 60, 60)), "leaf": (leaf, (50, 140, 60))}
    for name, (symbol, colour) in faces.items():
        write_png(os.path.join(root, "card_" + name + ".png"), CARD_W, CARD_H, card(symbol, colour))
    write_png(os.path.join(root, "card_back.png"), CARD_W, CARD_H, back())
    # The leaf card is the pair table's reward: its picture for the reward popup and the
    # inventory, the card upright in a square.
    leaf_card = card(leaf, (50, 140, 60))
    ui = os.path.join(root, "..", "ui_img")
    for suffix, side in (("lg", 128), ("sm", 64)):
        step = CARD_H // side
        icon = [[(0, 0, 0, 0)] * side for _ in range(side)]
        left = (side - CARD_W // step) // 2
        for y in range(side):
            for x in range(CARD_W // step):
                icon[y][left + x] = tuple(leaf_card[y * step][x * step])
        write_png(os.path.join(ui, "icon_card_leaf_%s.png" % suffix), side, side, icon)
    # The small card pictures the gallery's matched pairs fly as: each face upright in a
    # 32-pixel square.
    for name, (symbol, colour) in faces.items():
        if name == "leaf":
            continue
        face = card(symbol, colour)
        side = 32
        step = CARD_H // side
        icon = [[(0, 0, 0, 0)] * side for _ in range(side)]
        left = (side - CARD_W // step) // 2
        for y in range(side):
            for x in range(CARD_W // step):
                icon[y][left + x] = tuple(face[y * step][x * step])
        write_png(os.path.join(root, "icon_card_%s_fly.png" % name), side, side, icon)
    # The two tables' backgrounds cover the screen: the smallest power-of-two texture as large.
    write_png(os.path.join(root, "memory_cloth.png"), 1024, 1024,
              flat(1024, 1024, (30, 70, 45), (30, 70, 45)))
    write_png(os.path.join(root, "simon_wall.png"), 1024, 1024,
              flat(1024, 1024, (35, 28, 50), (35, 28, 50)))
    lamps = {"red": (230, 50, 50), "green": (50, 200, 70), "blue": (60, 90, 230),
             "yellow": (240, 210, 40)}
    for name, colour in lamps.items():
        write_png(os.path.join(root, "lamp_" + name + ".png"), 128, 128, lamp(colour, False))
        # The gallery's lamps that stay lit once clicked show this picture while lit.
        write_png(os.path.join(root, "lamp_" + name + "_lit.png"), 128, 128, lamp(colour, True))
    write_png(os.path.join(root, "lamp_icon.png"), 64, 64, lamp((240, 210, 40), True, 64))


if __name__ == "__main__":
    main()
