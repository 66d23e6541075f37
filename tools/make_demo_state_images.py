#!/usr/bin/env python3
"""Draws the pictures (power-of-two sizes) of the demo room's state and media items into
data/rooms/: the drawer shut and open, the dial, the jar, the lever up and down, and the
spyglass frame and lens mask, and the puzzle box's wheel (standard library only)."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_demo_images import write_png  # noqa: E402
from make_demo_room_images import shade, shape  # noqa: E402


def drawer_shut(u, v):
    return 0.02 < u < 0.98 and 0.05 < v < 0.95


def drawer_open(u, v):
    # The front plus the drawer's dark inside showing above it.
    return 0.02 < u < 0.98 and 0.05 < v < 0.95


def drawer_fill(opened):
    def fill(u, v):
        if opened and v < 0.45:
            return (60, 40, 25, 255) if 0.08 < u < 0.92 else (150, 100, 55, 255)
        if abs(u - 0.5) < 0.08 and abs(v - (0.72 if opened else 0.5)) < 0.1:
            return (230, 200, 90, 255)  # the handle
        return shade((170, 115, 60), v)
    return fill


def dial(u, v):
    return (u - 0.5) ** 2 + (v - 0.5) ** 2 < 0.22


def dial_fill(u, v):
    # A pointer towards the top shows the turn.
    if abs(u - 0.5) < 0.06 and v < 0.5:
        return (200, 40, 40, 255)
    return shade((120, 150, 190), math.hypot(u - 0.5, v - 0.5) * 2)


def jar(u, v):
    neck = 0.35 < u < 0.65 and 0.05 < v < 0.25
    body = (u - 0.5) ** 2 / 0.16 + (v - 0.6) ** 2 / 0.14 < 1.0
    return neck or body


def lever(u, v):
    return (0.35 < u < 0.65 and 0.15 < v < 0.97) or (u - 0.5) ** 2 + (v - 0.12) ** 2 < 0.04


def ring(u, v):
    d = math.hypot(u - 0.5, v - 0.5)
    return 0.42 < d < 0.49


def disc(u, v):
    return math.hypot(u - 0.5, v - 0.5) < 0.48


def wheel_fill(u, v):
    # Spokes and a red mark show which way up the wheel stands.
    if abs(u - 0.5) < 0.07 and v < 0.45:
        return (200, 40, 40, 255)
    d = math.hypot(u - 0.5, v - 0.5)
    spoke = min(abs(u - 0.5), abs(v - 0.5)) < 0.04
    return (200, 160, 60, 255) if d > 0.38 or spoke else (90, 60, 30, 255)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "data", "rooms")
    os.makedirs(root, exist_ok=True)
    pictures = [
        ("drawer_closed", 128, 64, drawer_shut, drawer_fill(False)),
        ("drawer_open", 128, 64, drawer_open, drawer_fill(True)),
        ("dial", 64, 64, dial, dial_fill),
        ("jar", 64, 64, jar, lambda u, v: shade((90, 160, 110), v)),
        ("lever_up", 32, 128, lever, lambda u, v: shade((150, 150, 160), v)),
        ("lever_down", 32, 128, lever, lambda u, v: shade((200, 120, 60), v)),
        ("spyglass", 128, 128, ring, lambda u, v: (150, 120, 50, 255)),
        ("spyglass_mask", 128, 128, disc, lambda u, v: (255, 255, 255, 255)),
        ("puzzle_wheel", 64, 64, disc, wheel_fill),
        # The quay gate's lock wheel, large enough to turn by its rim.
        ("gate_wheel", 128, 128, disc, wheel_fill),
    ]
    for name, w, h, inside, fill in pictures:
        write_png(os.path.join(root, name + ".png"), w, h, shape(w, h, inside, fill))


if __name__ == "__main__":
    main()
