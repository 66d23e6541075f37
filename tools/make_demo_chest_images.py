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
    # The lock is an item of its own ("chest_lock.png") that the opened chest hides; under
    # it the front shows a dark hasp.
    if 0.46 < u < 0.54 and 0.42 < v < 0.5:
        return (60, 45, 30, 255)
    if 0.4 < v < 0.45 or u < 0.12 or u > 0.88:
        return (90, 60, 40, 255)  # the bands
    return shade((160, 100, 55), v)


def lock(u, v):
    shackle = 0.06 < (u - 0.5) ** 2 + ((v - 0.32) * 0.6) ** 2 < 0.13 and v < 0.36
    body = 0.08 < u < 0.92 and 0.34 < v < 0.96
    return shackle or body


def lock_fill(u, v):
    if abs(u - 0.5) < 0.1 and 0.55 < v < 0.8:
        return (50, 35, 20, 255)  # the keyhole
    return shade((235, 200, 80), v)


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "rooms")
    pictures = {
        "key": (64, 64, key, lambda u, v: shade((225, 190, 70), v)),
        "chest": (128, 128, chest, chest_fill),
        "chest_lock": (16, 32, lock, lock_fill),
    }
    for name, (w, h, inside, fill) in pictures.items():
        write_png(os.path.join(root, name + ".png"), w, h, shape(w, h, inside, fill))


if __name__ == "__main__":
    main()
