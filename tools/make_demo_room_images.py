#!/usr/bin/env python3
"""Draws the pictures (power-of-two sizes) of the demo room host's items into data/rooms/ (standard library only)."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_demo_images import write_png  # noqa: E402


def shape(width, height, inside, fill, edge=(40, 30, 20, 255)):
    """A filled shape with a two-pixel dark outline; inside(x, y) in 0..1 of the box."""
    def hit(x, y):
        return inside((x + 0.5) / width, (y + 0.5) / height)

    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            if not hit(x, y):
                row.append((0, 0, 0, 0))
            elif any(not (0 <= x + dx < width and 0 <= y + dy < height) or not hit(x + dx, y + dy)
                     for dx, dy in ((-2, 0), (2, 0), (0, -2), (0, 2))):
                row.append(edge)
            else:
                row.append(fill(x / width, y / height))
        rows.append(row)
    return rows


def shade(base, t):
    return tuple(max(0, min(255, int(c * (1.1 - 0.4 * t)))) for c in base) + (255,)


def lamp(u, v):
    body = 0.35 < u < 0.65 and 0.3 < v < 0.85
    top = abs(u - 0.5) < 0.28 - 0.25 * v and v < 0.3
    foot = 0.25 < u < 0.75 and v >= 0.85
    return body or top or foot


def cup(u, v):
    bowl = 0.1 < u < 0.75 and 0.2 < v < 0.95
    handle = 0.75 <= u < 0.95 and 0.35 < v < 0.75 and not (0.75 <= u < 0.85 and 0.45 < v < 0.65)
    return bowl or handle


def shell(u, v):
    return (u - 0.5) ** 2 / 0.2 + (v - 0.7) ** 2 / 0.3 < 1.0 and v > 0.08 + abs(u - 0.5) * 0.6


def bell(u, v):
    return (abs(u - 0.5) < 0.15 + 0.3 * v and 0.15 < v < 0.85) or (u - 0.5) ** 2 + (v - 0.9) ** 2 < 0.01


def table(u, v):
    top = v < 0.25
    legs = v >= 0.25 and (0.05 < u < 0.13 or 0.87 < u < 0.95)
    return top or legs


def wall_map(u, v):
    return 0.04 < u < 0.96 and 0.06 < v < 0.94


def wall_map_fill(u, v):
    # Parchment over the land, blue below a wavy coast, a red mark on the harbour.
    if (u - 0.62) ** 2 + (v - 0.5) ** 2 < 0.004:
        return (200, 40, 40, 255)
    if v > 0.55 + 0.12 * math.sin(u * 9.0):
        return shade((90, 130, 190), v)
    return shade((235, 215, 165), v)


def mast(u, v):
    return 0.44 < u < 0.56 or (v > 0.9 and 0.2 < u < 0.8)


def pennant(u, v):
    return 0.05 < u and abs(v - 0.5) < 0.45 * (1.0 - u)


def tv_set(u, v):
    return 0.04 < u < 0.96 and 0.14 < v < 0.86 or (v >= 0.86 and (0.12 < u < 0.22 or 0.78 < u < 0.88))


def tv_set_fill(u, v):
    # A wooden cabinet round a dark screen (the room's little video plays on the screen).
    if 0.22 < u < 0.78 and 0.26 < v < 0.76:
        return (20, 24, 40, 255)
    return shade((150, 100, 60), v)


def sign_board(u, v):
    return 0.02 < u < 0.98 and 0.1 < v < 0.9


def sign_board_fill(u, v):
    grain = 12 if int(v * 6) % 2 else 0
    return shade((105 - grain, 65 - grain, 35 - grain), v)


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "rooms")
    pictures = {
        "lamp": (128, 128, lamp, lambda u, v: shade((250, 200, 90), v)),
        "cup": (64, 64, cup, lambda u, v: shade((220, 230, 240), v)),
        "shell": (64, 64, shell, lambda u, v: shade((240, 170, 150) if int(u * 8) % 2 else (250, 210, 190), v)),
        "bell": (64, 64, bell, lambda u, v: shade((210, 170, 60), u)),
        "table": (512, 128, table, lambda u, v: shade((140, 90, 50), v)),
        "wall_map": (64, 64, wall_map, wall_map_fill),
        "flag_mast": (64, 128, mast, lambda u, v: shade((170, 150, 120), u)),
        "harbour_flag": (64, 32, pennant, lambda u, v: shade((60, 110, 220) if v < 0.5 else (240, 240, 240), u)),
        "dock_pennant": (64, 32, pennant, lambda u, v: shade((60, 170, 80), u)),
        "tv_set": (128, 128, tv_set, tv_set_fill),
        "sign_board": (256, 64, sign_board, sign_board_fill),
    }
    for name, (w, h, inside, fill) in pictures.items():
        write_png(os.path.join(root, name + ".png"), w, h, shape(w, h, inside, fill))


if __name__ == "__main__":
    main()
