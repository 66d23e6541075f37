#!/usr/bin/env python3
"""Draws the guide character's pictures into data/character/ (standard library only).

The guide is a layer character: a body layer (eyes open, eyes shut, looking aside) and an
arm layer drawn over it (down, half raised, raised) for the wave.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_demo_images import write_png  # noqa: E402

BODY_W, BODY_H = 64, 128
ARM_W, ARM_H = 64, 64
OUTLINE = (40, 30, 20, 255)
SKIN = (240, 200, 160, 255)
COAT = (60, 110, 170, 255)
HAIR = (110, 70, 40, 255)
EYE = (20, 20, 30, 255)


def body(eyes):
    """eyes: "open", "shut" or "aside"."""
    cx, head_cy, head_r = 32.0, 24.0, 16.0
    rows = []
    for y in range(BODY_H):
        row = []
        for x in range(BODY_W):
            px, py = x + 0.5, y + 0.5
            d = math.hypot(px - cx, py - head_cy)
            colour = (0, 0, 0, 0)
            # Coat: a trapezoid from the neck down.
            if 40 <= py < 124:
                half = 10 + (py - 40) * 0.22
                if abs(px - cx) <= half:
                    colour = OUTLINE if abs(px - cx) > half - 2 or py >= 122 else COAT
            if d <= head_r:
                colour = OUTLINE if d > head_r - 2 else SKIN
                if py < head_cy - 6 and d <= head_r - 2:
                    colour = HAIR
                shift = -4 if eyes == "aside" else 0
                for ex in (cx - 6 + shift, cx + 6 + shift):
                    if eyes == "shut":
                        if abs(py - (head_cy + 1)) < 1.0 and abs(px - ex) < 3:
                            colour = EYE
                    elif math.hypot(px - ex, py - head_cy) < 2.2:
                        colour = EYE
            row.append(colour)
        rows.append(row)
    return rows


def arm(angle_deg):
    """An arm from the shoulder (40, 28): 0 hangs down, 90 points left, 140 up and left."""
    sx, sy, length, half = 40.0, 28.0, 28.0, 4.0
    a = math.radians(angle_deg)
    dx, dy = -math.sin(a), math.cos(a)
    rows = []
    for y in range(ARM_H):
        row = []
        for x in range(ARM_W):
            px, py = x + 0.5 - sx, y + 0.5 - sy
            along = px * dx + py * dy
            across = abs(px * dy - py * dx)
            colour = (0, 0, 0, 0)
            if 0 <= along <= length and across <= half:
                colour = OUTLINE if across > half - 1.5 else COAT
            hand = math.hypot(px - dx * length, py - dy * length)
            if hand <= 5.0:
                colour = OUTLINE if hand > 3.5 else SKIN
            row.append(colour)
        rows.append(row)
    return rows


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "character")
    for eyes in ("open", "shut", "aside"):
        write_png(os.path.join(root, "guide_body_%s.png" % eyes), BODY_W, BODY_H, body(eyes))
    for name, angle in (("down", 0), ("half", 70), ("up", 140)):
        write_png(os.path.join(root, "guide_arm_%s.png" % name), ARM_W, ARM_H, arm(angle))


if __name__ == "__main__":
    main()
