#!/usr/bin/env python3
"""Draws the night camp behind the second slide of the demo's video story into
data/scenes/camp_night.png (plain PNG, standard library).

The picture is drawn at twice its size (1024 x 1024) centred on the screen, of which the
middle 1024 x 768 is seen: the caravan's two
wagons stand on a dark hill under the stars, a campfire burns between them and lights the
ground and the wagons' near sides; the upper middle stays dark, where the seal shines out."""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_demo_images import write_png  # noqa: E402

W, H = 1024, 768  # seen size
TW, TH = 512, 512  # texture, drawn at twice its size: its top and bottom 64 rows lie off screen
FIRE = (512.0, 520.0)  # the fire's foot, seen pixels
HORIZON = 470.0


def mix(a, b, t):
    t = min(1.0, max(0.0, t))
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def ridge(x):
    return HORIZON - 18 * math.sin(x / 170.0) - 10 * math.sin(x / 61.0 + 1.3)


def in_wagon(x, y, left):
    """The wagon's silhouette: a box on two wheels under an arched canvas."""
    x0, x1 = left, left + 210
    base = 500.0
    if x0 <= x <= x1 and base - 60 <= y <= base:
        return "box"
    cx, top = (x0 + x1) / 2, base - 60
    if x0 + 8 <= x <= x1 - 8:
        arch = top - 95 * math.sqrt(max(0.0, 1 - ((x - cx) / ((x1 - x0) / 2 - 8)) ** 2))
        if arch <= y < top:
            return "canvas"
    for wx in (x0 + 45, x1 - 45):
        d = math.hypot(x - wx, y - (base + 8))
        if d <= 30:
            return "wheel" if d > 24 or abs(x - wx) < 3 or abs(y - base - 8) < 3 else "spoke"
    if x1 <= x <= x1 + 70 and base - 30 <= y <= base - 24:  # the shaft
        return "box"
    return None


def flame(x, y, t):
    """How far (0..1) the point lies inside the fire's flames."""
    fx, fy = FIRE
    best = 0.0
    for dx, height, width in ((-20, 95, 26), (0, 130, 34), (22, 100, 24), (-8, 70, 40)):
        cx = fx + dx
        rel = (fy - y) / height  # 0 at the foot, 1 at the tip
        if rel < 0 or rel > 1:
            continue
        half = width * math.sin(math.pi * min(1.0, rel * 1.15 + 0.08)) * (1 - rel) ** 0.4
        if half <= 0:
            continue
        inside = 1 - abs(x - cx) / half
        best = max(best, inside * (1 - rel * 0.5))
    return best


def main():
    rng = random.Random(7)
    stars = [(rng.uniform(0, W), rng.uniform(0, HORIZON - 60), rng.uniform(0.4, 1.0))
             for _ in range(140)]
    rows = []
    for ty in range(TH):
        y = (ty - 64 + 0.5) * 2
        row = []
        for tx in range(TW):
            x = (tx + 0.5) * 2
            fx, fy = FIRE
            glow = max(0.0, 1 - math.hypot((x - fx) / 1.4, y - (fy - 40)) / 420) ** 2
            if y < ridge(x):
                c = mix((8, 10, 30), (38, 28, 58), max(0.0, y) / HORIZON)
                for sx, sy, s in stars:
                    if abs(sx - x) < 2.2 and abs(sy - y) < 1.6:
                        c = mix(c, (235, 235, 255), s)
                c = mix(c, (150, 80, 40), glow * 0.45)
            else:
                c = mix((34, 26, 24), (14, 11, 14), (y - HORIZON) / (H - HORIZON))
                c = mix(c, (200, 110, 45), glow * 0.9)
            for left, near in ((110, 1), (704, -1)):
                part = in_wagon(x, y, left)
                if not part:
                    continue
                base = {"canvas": (60, 52, 48), "box": (48, 30, 20), "wheel": (30, 20, 14),
                        "spoke": None}[part]
                if base is None:
                    continue
                # The side that faces the fire is lit.
                lit = max(0.0, near * ((left + 105 if near > 0 else left + 105) - x) * -1 / 105)
                c = mix(base, (230, 150, 80), glow * (0.5 + 0.5 * lit) * 1.3)
            # Logs across the fire's foot, then the flames.
            if abs(y - (fy + 4)) < 7 and abs(x - fx) < 55 and abs((x - fx) * 0.2 + (y - fy - 4)) < 7:
                c = (70, 40, 22)
            if abs(y - (fy + 4)) < 7 and abs(x - fx) < 55 and abs(-(x - fx) * 0.2 + (y - fy - 4)) < 7:
                c = (82, 48, 26)
            f = flame(x, y, 0)
            if f > 0:
                c = mix((220, 70, 20), (255, 236, 140), f * 1.4)
            row.append(tuple(int(v) for v in c) + (255,))
        rows.append(row)
    here = os.path.dirname(os.path.abspath(__file__))
    write_png(os.path.join(here, "..", "data", "scenes", "camp_night.png"), TW, TH, rows)


if __name__ == "__main__":
    main()
