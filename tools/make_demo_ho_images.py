#!/usr/bin/env python3
"""Draws the pictures of the demo room's hidden objects that the room host had none of
(feather, clock, ribbon and a button) into data/rooms/ (standard library only)."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_demo_images import write_png  # noqa: E402
from make_demo_room_images import shade, shape  # noqa: E402


def feather(u, v):
    # A leaf-like vane along a slanted quill.
    x, y = u - 0.5, v - 0.5
    a, b = (x + y) * 0.7071, (y - x) * 0.7071
    return a * a / 0.2 + b * b / 0.012 < 1.0


def clock(u, v):
    r = math.hypot(u - 0.5, v - 0.55)
    face = r < 0.4
    bells = any(math.hypot(u - cx, v - 0.15) < 0.12 for cx in (0.25, 0.75))
    return face or bells


def ribbon(u, v):
    # A bow: two triangles meeting at a knot.
    knot = abs(u - 0.5) < 0.08 and abs(v - 0.5) < 0.2
    wing = abs(v - 0.5) < abs(u - 0.5) * 0.9 and 0.05 < u < 0.95
    return knot or wing


def button(u, v):
    r = math.hypot(u - 0.5, v - 0.5)
    holes = any(math.hypot(u - cx, v - cy) < 0.08 for cx, cy in ((0.38, 0.38), (0.62, 0.62)))
    return r < 0.45 and not holes


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "rooms")
    pictures = {
        "feather": (64, 64, feather, lambda u, v: shade((235, 235, 250), u)),
        "clock": (64, 64, clock, lambda u, v: shade((200, 160, 90), v)),
        "ribbon": (64, 32, ribbon, lambda u, v: shade((220, 60, 90), v)),
        "button": (32, 32, button, lambda u, v: shade((90, 140, 220), v)),
    }
    for name, (w, h, inside, fill) in pictures.items():
        write_png(os.path.join(root, name + ".png"), w, h, shape(w, h, inside, fill))


if __name__ == "__main__":
    main()
