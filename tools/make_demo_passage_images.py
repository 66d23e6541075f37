#!/usr/bin/env python3
"""Draws the picture shown between the two demo rooms while the view pans from one to the
other, and the coin purse that rewards the player, into data/rooms/ (power-of-two sizes,
standard library only; the PNG writer and the outlined shapes are the other demo image
scripts')."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_demo_images import write_png  # noqa: E402
from make_demo_room_images import shade, shape  # noqa: E402


def passage(w, h):
    """A stone wall with a lit archway: opaque, as tall as the screen once scaled."""
    rows = []
    for y in range(h):
        v = y / h
        row = []
        for x in range(w):
            u = x / w
            arch = abs(u - 0.5) < 0.3 and (v > 0.35 or (u - 0.5) ** 2 + (v - 0.35) ** 2 < 0.09)
            if arch and v < 0.92:
                glow = int(120 + 100 * (1.0 - abs(u - 0.5) / 0.3) * min(1.0, v))
                row.append((glow, int(glow * 0.8), int(glow * 0.45), 255))
                continue
            course = int(v * 16)
            offset = 0.5 if course % 2 else 0.0
            mortar = (v * 16) % 1.0 < 0.08 or ((u * 4 + offset) % 1.0) < 0.04
            if mortar:
                row.append((45, 40, 38, 255))
            else:
                tone = 95 + (course * 37 + int(u * 4 + offset) * 53) % 30
                row.append((tone, tone - 8, tone - 16, 255))
        rows.append(row)
    return rows


def purse(u, v):
    bag = (u - 0.5) ** 2 / 0.16 + (v - 0.62) ** 2 / 0.12 < 1.0
    neck = abs(u - 0.5) < 0.12 and 0.18 < v < 0.35
    return bag or neck


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "rooms")
    write_png(os.path.join(root, "passage.png"), 256, 512, passage(256, 512))
    write_png(os.path.join(root, "purse.png"), 64, 64,
              shape(64, 64, purse, lambda u, v: shade((150, 95, 50), v)))


if __name__ == "__main__":
    main()
