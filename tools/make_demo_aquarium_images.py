#!/usr/bin/env python3
"""Draws the aquarium of the gliding search into data/rooms/: the tank (whole and as the small
tank standing on the quay) and three fish."""
import math
import os

from make_demo_images import write_png


BUBBLES = [(120, 600, 6), (130, 560, 4), (118, 520, 3), (860, 640, 7), (872, 590, 5),
           (866, 548, 3), (500, 300, 4)]


def tank(width=1024, height=1024):
    rows = []
    for y in range(height):
        v = y / 767.0
        row = []
        for x in range(width):
            if y >= 768:
                row.append((0, 0, 0, 255))
                continue
            wave = 0.04 * math.sin(x / 40.0 + y / 90.0)
            b = int(180 - 110 * v + 40 * wave)
            g = int(120 - 70 * v + 30 * wave)
            if y > 690:  # sand
                row.append((194, 170, 110, 255))
            elif any((x - bx) ** 2 + (y - by) ** 2 <= r * r for bx, by, r in BUBBLES):
                row.append((170, 210, 240, 255))
            else:
                row.append((20, max(g, 20), max(b, 50), 255))
        rows.append(row)
    return rows


def fish(body, fin, width=64, height=32):
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            u = x / (width - 1.0)
            v = y / (height - 1.0)
            inside_body = ((u - 0.58) / 0.40) ** 2 + ((v - 0.5) / 0.42) ** 2 <= 1.0
            inside_tail = u < 0.26 and abs(v - 0.5) <= (0.26 - u) * 1.8
            eye = ((u - 0.84) * width) ** 2 + ((v - 0.42) * height) ** 2 <= 6.0
            if eye:
                row.append((10, 10, 10, 255))
            elif inside_body:
                row.append(body)
            elif inside_tail:
                row.append(fin)
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


if __name__ == "__main__":
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "rooms")
    whole = tank()
    write_png(os.path.join(root, "aquarium_bg.png"), 1024, 1024, whole)
    small = [[whole[y * 8][x * 8] for x in range(128)] for y in range(96)]
    for x in range(128):
        small[0][x] = small[95][x] = (90, 70, 40, 255)
    for y in range(96):
        small[y][0] = small[y][127] = (90, 70, 40, 255)
    small[40][50:80] = [(230, 60, 40, 255)] * 30
    small[60][20:44] = [(250, 200, 40, 255)] * 24
    # A power-of-two picture: the room shows its top 96 rows.
    small += [[(0, 0, 0, 0)] * 128 for _ in range(32)]
    write_png(os.path.join(root, "aquarium_tank.png"), 128, 128, small)
    for name, body, fin in (("fish_red", (230, 60, 40, 255), (160, 30, 20, 255)),
                            ("fish_gold", (250, 200, 40, 255), (210, 140, 20, 255)),
                            ("fish_blue", (90, 200, 250, 255), (40, 120, 200, 255))):
        write_png(os.path.join(root, name + ".png"), 64, 32, fish(body, fin))
