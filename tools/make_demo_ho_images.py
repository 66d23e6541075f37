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
    # A leaf-like vane along a slanted quill whose bare end sticks out at the bottom left.
    x, y = u - 0.5, v - 0.5
    a, b = (x + y) * 0.7071, (y - x) * 0.7071
    vane = a * a / 0.2 + b * b / 0.012 < 1.0
    return vane or (abs(b) < 0.025 and 0.3 < a < 0.62)


def feather_fill(u, v):
    # The quill down the middle, the barbs as faint slanted lines off it.
    x, y = u - 0.5, v - 0.5
    a, b = (x + y) * 0.7071, (y - x) * 0.7071
    if abs(b) < 0.018:
        return (120, 105, 90, 255)
    if (a * 14 + abs(b) * 10) % 1.0 < 0.22:
        return shade((200, 200, 222), u)
    return shade((235, 235, 250), u)


def clock(u, v):
    # A round wall clock hanging from a small ring: no bells, whose two discs read as ears.
    face = math.hypot(u - 0.5, v - 0.54) < 0.44
    ring = abs(math.hypot(u - 0.5, v - 0.07) - 0.06) < 0.025
    return face or ring


def _on_segment(u, v, x1, y1, x2, y2, half_width):
    dx, dy = x2 - x1, y2 - y1
    t = max(0.0, min(1.0, ((u - x1) * dx + (v - y1) * dy) / (dx * dx + dy * dy)))
    return math.hypot(u - x1 - t * dx, v - y1 - t * dy) < half_width


def clock_fill(u, v):
    # A brass rim round a cream dial with twelve marks and two dark hands at ten past ten.
    cx, cy = 0.5, 0.54
    r = math.hypot(u - cx, v - cy)
    ink = (45, 35, 30, 255)
    if r > 0.34:
        return shade((205, 160, 70), v)
    angle = math.atan2(u - cx, cy - v) % (2 * math.pi)
    nearest = round(angle / (math.pi / 6)) * (math.pi / 6)
    if 0.25 < r < 0.31 and abs(angle - nearest) * r < (0.03 if nearest % (math.pi / 2) < 1e-6 else 0.016):
        return ink
    if r < 0.04:
        return ink
    hour = math.radians(300)
    minute = math.radians(60)
    if _on_segment(u, v, cx, cy, cx + 0.16 * math.sin(hour), cy - 0.16 * math.cos(hour), 0.03):
        return ink
    if _on_segment(u, v, cx, cy, cx + 0.25 * math.sin(minute), cy - 0.25 * math.cos(minute), 0.02):
        return ink
    return (245, 238, 215, 255)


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
        "feather": (64, 64, feather, feather_fill),
        "clock": (64, 64, clock, clock_fill),
        "ribbon": (64, 32, ribbon, lambda u, v: shade((220, 60, 90), v)),
        "button": (32, 32, button, lambda u, v: shade((90, 140, 220), v)),
    }
    for name, (w, h, inside, fill) in pictures.items():
        write_png(os.path.join(root, name + ".png"), w, h, shape(w, h, inside, fill))


if __name__ == "__main__":
    main()
