#!/usr/bin/env python3
"""Draws the demo room's effect pictures into data/effects/ (standard library only): three
snow flakes, three mist puffs ("mist_1" to "mist_3", the smoke file's texture set "mist") and
the lightning's bolt strip."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_demo_images import write_png  # noqa: E402


def disc(size, core, colour, alpha):
    """A disc solid to `core` (0..1 of the half size), fading out to the edge."""
    half = size / 2.0
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            d = math.hypot(x + 0.5 - half, y + 0.5 - half) / half
            a = 1.0 if d <= core else max(0.0, 1.0 - (d - core) / (1.0 - core)) ** 2
            row.append(colour + (int(alpha * a),))
        rows.append(row)
    return rows


def puff(size, lobes):
    """Overlapping soft lobes: (centre x, centre y, radius) in 0..1 of the size."""
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            a = 0.0
            for cx, cy, r in lobes:
                d = math.hypot((x + 0.5) / size - cx, (y + 0.5) / size - cy) / r
                a = max(a, max(0.0, 1.0 - d) ** 1.5)
            row.append((225, 230, 240, int(150 * a)))
        rows.append(row)
    return rows


def bolt(width, height):
    """A white strip with a blue-white glow across its width."""
    rows = []
    for _ in range(height):
        row = []
        for x in range(width):
            d = abs(x + 0.5 - width / 2.0) / (width / 2.0)
            a = max(0.0, 1.0 - d) ** 2
            row.append((230, 240, 255, int(255 * a)))
        rows.append(row)
    return rows


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "effects")
    os.makedirs(root, exist_ok=True)
    for i, (size, core) in enumerate(((8, 0.5), (16, 0.35), (16, 0.2)), start=1):
        write_png(os.path.join(root, "flake%d.png" % i), size, size,
                  disc(size, core, (255, 255, 255), 230))
    shapes = (
        ((0.35, 0.55, 0.3), (0.6, 0.45, 0.32), (0.5, 0.6, 0.3)),
        ((0.5, 0.5, 0.42), (0.3, 0.4, 0.2)),
        ((0.4, 0.4, 0.3), (0.62, 0.6, 0.3), (0.35, 0.65, 0.22)),
    )
    for i, lobes in enumerate(shapes, start=1):
        write_png(os.path.join(root, "mist_%d.png" % i), 64, 64, puff(64, lobes))
    # The effect loads "effects/lightning.png" as its default picture before the file names one.
    write_png(os.path.join(root, "lightning.png"), 16, 64, bolt(16, 64))


if __name__ == "__main__":
    main()
