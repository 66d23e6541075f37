#!/usr/bin/env python3
"""Draws the demo room's bell rope (32 x 128, a twisted cord with a tassel) into data/rooms/
(standard library only). Clicking the rope opens the guide's dialog."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_demo_images import write_png  # noqa: E402

WIDTH, HEIGHT = 32, 128


def pixel(x, y):
    u = (x + 0.5) / WIDTH
    v = (y + 0.5) / HEIGHT
    if v < 0.78:
        # The cord: light and dark strands every few pixels.
        if abs(u - 0.5) < 0.12:
            light = (y // 4 + (1 if u > 0.5 else 0)) % 2 == 0
            return (200, 150, 70, 255) if light else (140, 90, 40, 255)
        return (0, 0, 0, 0)
    # The tassel widens towards the bottom.
    half = 0.12 + (v - 0.78) * 1.6
    if abs(u - 0.5) < half:
        return (190, 40, 40, 255) if x % 3 else (130, 20, 20, 255)
    return (0, 0, 0, 0)


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "rooms")
    rows = [[pixel(x, y) for x in range(WIDTH)] for y in range(HEIGHT)]
    write_png(os.path.join(root, "bell_rope.png"), WIDTH, HEIGHT, rows)


if __name__ == "__main__":
    main()
