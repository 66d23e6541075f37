#!/usr/bin/env python3
"""Draws the achievement icons of the demo into data/ui_img/: for each achievement a medal
in its own colour with its own sign ("ach_<name>"), the same medal in greys for the list's
not-yet-earned row ("ach_<name>_locked"), and for an achievement of two levels the second
level's medal with a gold star ("ach_<name>_2"). Standard library only; the PNG writer is the
demo image script's."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_demo_images import write_png  # noqa: E402

SIZE = 64  # a power of two: the texture loader refuses others
CLEAR = (0, 0, 0, 0)
WHITE = (250, 248, 240)
GOLD = (235, 190, 50)

# name: (medal colour, sign, levels)
MEDALS = {
    "babysteps": ((80, 170, 90), "steps", 1),
    "hint": ((70, 120, 210), "eye", 2),
    "shop": ((200, 120, 50), "coin", 1),
    "goodboy": ((150, 100, 60), "bone", 1),
    "fashion": ((200, 80, 150), "bow", 1),
    "fastshopper": ((220, 60, 60), "bolt", 1),
    "quickshopper": ((230, 140, 40), "bolt2", 1),
    "rapidshopper": ((120, 60, 200), "bolt3", 1),
    "tinkerer": ((110, 130, 140), "gear", 1),
}


def grey(colour):
    g = int(0.3 * colour[0] + 0.59 * colour[1] + 0.11 * colour[2])
    return (g // 2 + 60,) * 3


def shade(colour, f):
    return tuple(max(0, min(255, int(c * f))) for c in colour)


def draw(medal, sign, star, locked):
    c = SIZE / 2.0
    paint = grey if locked else (lambda x: x)
    body = paint(medal)
    rim = paint(shade(medal, 0.55))
    mark = paint(WHITE) if not locked else (200, 200, 200)
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            px, py = x + 0.5, y + 0.5
            d = math.hypot(px - c, py - c)
            if d > 30:
                row.append(CLEAR)
                continue
            colour = rim if d > 26 else body
            if in_sign(sign, px / SIZE, py / SIZE):
                colour = mark
            if star and in_star(px - 50, py - 14, 12):
                colour = GOLD
            row.append(colour + (255,))
        rows.append(row)
    return rows


def in_star(x, y, r):
    # A five-pointed star of outer radius r around (0, 0).
    d = math.hypot(x, y)
    if d > r:
        return False
    a = math.atan2(y, x) + math.pi / 2
    sector = (a % (2 * math.pi / 5)) / (2 * math.pi / 5)
    edge = r * (0.45 + 0.55 * abs(sector - 0.5) * 2)
    return d <= edge


def in_sign(sign, u, v):
    if sign == "steps":
        return (0.28 < u < 0.44 and 0.52 < v < 0.72) or (0.56 < u < 0.72 and 0.3 < v < 0.5)
    if sign == "eye":
        inside = ((u - 0.5) / 0.3) ** 2 + ((v - 0.5) / 0.16) ** 2 < 1
        pupil = math.hypot(u - 0.5, v - 0.5) < 0.08
        return inside and not pupil
    if sign == "coin":
        d = math.hypot(u - 0.5, v - 0.5)
        return 0.12 < d < 0.22 or (abs(u - 0.5) < 0.03 and abs(v - 0.5) < 0.12)
    if sign == "bone":
        return ((0.3 < u < 0.7 and 0.45 < v < 0.55) or
                any(math.hypot(u - cu, v - cv) < 0.07
                    for cu in (0.3, 0.7) for cv in (0.43, 0.57)))
    if sign == "bow":
        return (abs(v - 0.5) < (0.5 - u) * 0.9 and 0.25 < u < 0.5) or \
               (abs(v - 0.5) < (u - 0.5) * 0.9 and 0.5 < u < 0.75) or \
               math.hypot(u - 0.5, v - 0.5) < 0.06
    if sign == "gear":
        d = math.hypot(u - 0.5, v - 0.5)
        teeth = d < 0.26 and math.cos(8 * math.atan2(v - 0.5, u - 0.5)) > 0.3
        return (0.08 < d < 0.2) or teeth and d > 0.18
    if sign.startswith("bolt"):
        count = {"bolt": 1, "bolt2": 2, "bolt3": 3}[sign]
        for i in range(count):
            off = (i - (count - 1) / 2.0) * 0.16
            x = u - off
            if 0.25 < v < 0.75 and abs(x - (0.55 - (v - 0.25) * 0.2)) < 0.05:
                return True
        return False
    return False


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "data")
    out = os.path.join(root, "ui_img")
    for name, (medal, sign, levels) in sorted(MEDALS.items()):
        base = os.path.join(out, "ach_" + name)
        write_png(base + ".png", SIZE, SIZE, draw(medal, sign, False, False))
        write_png(base + "_locked.png", SIZE, SIZE, draw(medal, sign, False, True))
        for level in range(2, levels + 1):
            write_png(base + "_%d.png" % level, SIZE, SIZE, draw(medal, sign, True, False))
            # A second level shown as an achievement of its own has a grey variant too.
            write_png(base + "_%d_locked.png" % level, SIZE, SIZE, draw(medal, sign, True, True))


if __name__ == "__main__":
    main()
