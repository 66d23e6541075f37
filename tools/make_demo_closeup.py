#!/usr/bin/env python3
"""Draws the demo room's desk (128 x 128) and the pictures of its close-up (the desk top seen
from above, 512 x 512, and the exit cross, 32 x 32) into data/rooms/ (standard library only)."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_demo_images import write_png  # noqa: E402

WOOD = (150, 95, 50)
DARK = (70, 40, 20, 255)


def wood(u, v, grain=24.0):
    # Streaks along the planks, darker towards the bottom.
    streak = 0.85 + 0.15 * math.sin(v * grain + 3.0 * math.sin(u * 7.0))
    shade = 1.05 - 0.3 * v
    return tuple(max(0, min(255, int(c * streak * shade))) for c in WOOD) + (255,)


def desk(x, y, size=128):
    u = (x + 0.5) / size
    v = (y + 0.5) / size
    top = 0.3 < v < 0.45 and 0.05 < u < 0.95
    legs = v >= 0.45 and (0.1 < u < 0.2 or 0.8 < u < 0.9)
    drawer = 0.45 <= v < 0.62 and 0.3 < u < 0.7
    if not (top or legs or drawer):
        return (0, 0, 0, 0)
    if drawer and abs(u - 0.5) < 0.04 and abs(v - 0.535) < 0.03:
        return (230, 200, 90, 255)  # the drawer's knob
    edge = min(abs(v - 0.3), abs(v - 0.45)) < 0.015 or (drawer and abs(v - 0.62) < 0.015)
    return DARK if edge else wood(u, v)


def desk_top(x, y, size=512):
    u = (x + 0.5) / size
    v = (y + 0.5) / size
    if min(u, v, 1.0 - u, 1.0 - v) < 0.02:
        return DARK  # the frame
    # A sheet of paper with lines, and an ink pot.
    if 0.18 < u < 0.58 and 0.2 < v < 0.75:
        line = abs(((v - 0.25) * 20.0) % 1.0 - 0.5) < 0.04 and v > 0.25
        return (120, 130, 170, 255) if line else (240, 235, 215, 255)
    if math.hypot(u - 0.75, v - 0.35) < 0.08:
        return (30, 30, 60, 255)
    return wood(u, v, grain=60.0)


def cross(x, y, size=32):
    u = (x + 0.5) / size - 0.5
    v = (y + 0.5) / size - 0.5
    if math.hypot(u, v) > 0.48:
        return (0, 0, 0, 0)
    if abs(u - v) < 0.09 or abs(u + v) < 0.09:
        return (255, 255, 255, 255)
    return (160, 30, 30, 255)


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "rooms")
    for name, size, fn in (("desk.png", 128, desk), ("desk_closeup.png", 512, desk_top),
                           ("desk_closeup_exit.png", 32, cross)):
        rows = [[fn(x, y) for x in range(size)] for y in range(size)]
        write_png(os.path.join(root, name), size, size, rows)


if __name__ == "__main__":
    main()
