#!/usr/bin/env python3
"""Draws the demo room's key and chest (power-of-two sizes) into data/rooms/ (standard library
only; the PNG writer and the outlined shapes are the other demo image scripts')."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_demo_images import write_png  # noqa: E402
from make_demo_room_images import shade, shape  # noqa: E402


def key(u, v):
    ring = 0.03 < (u - 0.28) ** 2 + (v - 0.5) ** 2 < 0.06
    shaft = 0.45 < u < 0.92 and 0.45 < v < 0.55
    teeth = (0.7 < u < 0.76 or 0.84 < u < 0.9) and 0.55 <= v < 0.7
    return ring or shaft or teeth


def chest(u, v):
    return 0.06 < u < 0.94 and 0.22 < v < 0.94


def chest_fill(u, v):
    if 0.44 < u < 0.56 and 0.45 < v < 0.62:
        return (230, 200, 80, 255)  # the lock
    if 0.4 < v < 0.45 or u < 0.12 or u > 0.88:
        return (90, 60, 40, 255)  # the bands
    return shade((160, 100, 55), v)


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "rooms")
    pictures = {
        "key": (64, 64, key, lambda u, v: shade((225, 190, 70), v)),
        "chest": (128, 128, chest, chest_fill),
    }
    for name, (w, h, inside, fill) in pictures.items():
        write_png(os.path.join(root, name + ".png"), w, h, shape(w, h, inside, fill))


if __name__ == "__main__":
    main()
