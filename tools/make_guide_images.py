#!/usr/bin/env python3
"""Draws the strategy guide's demo pictures into data/guide/ (plain PNG, standard library)."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_demo_images import write_png  # noqa: E402


def mix(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


def scene(width, height, sky, sea, disc, disc_at, mast, texture):
    """A sky-to-sea gradient with a sun or lamp disc and, optionally, a dark mast.

    The picture is meant to be seen at width x height; it is drawn into a texture of the
    power-of-two size texture (w, h), which the guide stretches back to its widget, so the
    disc is drawn in the seen proportions and stays round on screen."""
    rows = []
    cx, cy, r = disc_at[0] * width, disc_at[1] * height, min(width, height) * 0.14
    tw, th = texture
    for ty in range(th):
        row = []
        y = (ty + 0.5) * height / th - 0.5
        t = min(1.0, max(0.0, y / (height - 1)))
        base = mix(sky, sea, t) if t < 0.6 else mix(sea, (20, 30, 60), (t - 0.6) / 0.4)
        for tx in range(tw):
            x = (tx + 0.5) * width / tw - 0.5
            c = base
            d = math.hypot(x - cx, y - cy)
            if d < r:
                c = disc
            elif d < r + 2:
                c = mix(disc, base, (d - r) / 2)
            if mast and abs(x - width * 0.7) < 2 and height * 0.25 < y < height * 0.62:
                c = (40, 30, 25)
            row.append(c + (255,))
        rows.append(row)
    return rows


def chest(width, height, texture):
    """The chest page: a wooden chest with its brass lock on a room's floor, the key lying
    beside it; drawn in the seen proportions into a texture like the scenes above."""
    tw, th = texture
    rows = []
    for ty in range(th):
        row = []
        v = (ty + 0.5) / th
        for tx in range(tw):
            u = (tx + 0.5) / tw
            if v < 0.62:
                c = mix((70, 55, 60), (110, 85, 70), v / 0.62)  # the wall
            else:
                c = (90, 60, 35) if int((v - 0.62) * height / 6) % 2 else (100, 68, 40)  # floor
            # The chest: a body and a rounded lid, darker bands and the lock.
            if 0.35 < u < 0.8 and 0.45 < v < 0.82:
                c = (120, 70, 30)
                if abs(v - 0.58) < 0.02 or abs(u - 0.42) < 0.015 or abs(u - 0.73) < 0.015:
                    c = (70, 40, 20)
            elif 0.35 < u < 0.8 and 0.32 < v <= 0.45:
                lid = ((u - 0.575) / 0.225) ** 2 + ((v - 0.45) / 0.13) ** 2
                if lid < 1.0:
                    c = (135, 80, 35)
            if abs(u - 0.575) < 0.035 and 0.55 < v < 0.65:
                c = (230, 190, 70)
            # The key on the floor, left of the chest: a ring and a shaft.
            ring = math.hypot((u - 0.14) * width, (v - 0.84) * height)
            if 3.0 < ring < 6.0 or (0.16 < u < 0.3 and abs(v - 0.84) * height < 1.5) or \
                    (0.26 < u < 0.3 and 0.84 < v < 0.88):
                c = (240, 200, 80)
            row.append(c + (255,))
        rows.append(row)
    return rows


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "guide")
    if len(sys.argv) > 1:
        root = sys.argv[1]
    pictures = {
        "harbour.png": ((250, 170, 110), (40, 90, 140), (255, 230, 150), (0.3, 0.35), True),
        "lighthouse.png": ((30, 40, 90), (20, 60, 100), (255, 250, 200), (0.5, 0.25), False),
        "chapter_1.png": ((240, 200, 140), (60, 110, 150), (255, 240, 180), (0.5, 0.4), True),
        "chapter_2.png": ((60, 60, 120), (30, 70, 110), (250, 250, 210), (0.5, 0.3), False),
        "photo_1.png": ((200, 220, 240), (50, 120, 160), (255, 255, 220), (0.2, 0.3), True),
        "photo_2.png": ((250, 150, 90), (70, 80, 130), (255, 200, 120), (0.5, 0.5), True),
        "photo_3.png": ((20, 25, 60), (15, 40, 80), (230, 230, 255), (0.8, 0.2), False),
    }
    write_png(os.path.join(root, "chest.png"), 128, 128, chest(96, 72, (128, 128)))
    for name, (sky, sea, disc, at, mast) in pictures.items():
        # Seen at 4:3; textures are powers of two on every device.
        width, height = (96, 72) if name.startswith(("photo", "chapter")) else (192, 144)
        side = 128 if width < 128 else 256
        write_png(os.path.join(root, name), side, side,
                  scene(width, height, sky, sea, disc, at, mast, (side, side)))


if __name__ == "__main__":
    main()
