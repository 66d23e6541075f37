#!/usr/bin/env python3
"""Draws the demo room's firefly pictures into data/anim/ (standard library only): a bright
glow shown while a firefly flies and a dim one shown while it rests, with their sprite set
(data/anim/sprites.lua)."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_demo_images import write_png  # noqa: E402

SIZE = 32  # power of two: the texture loader refuses other sizes


def glow(core, halo, colour):
    """A disc of full colour out to `core` (0..1 of the half size) fading to nothing at `halo`."""
    rows = []
    half = SIZE / 2.0
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            d = math.hypot(x + 0.5 - half, y + 0.5 - half) / half
            if d <= core:
                a = 1.0
            elif d >= halo:
                a = 0.0
            else:
                a = (1.0 - (d - core) / (halo - core)) ** 2
            row.append(colour + (int(255 * a),))
        rows.append(row)
    return rows


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "anim")
    os.makedirs(root, exist_ok=True)
    write_png(os.path.join(root, "firefly_glow.png"), SIZE, SIZE, glow(0.3, 1.0, (240, 255, 140)))
    write_png(os.path.join(root, "firefly_dim.png"), SIZE, SIZE, glow(0.25, 0.8, (190, 220, 90)))
    # Crowd images are sprite-set names: the animation file's image list cannot hold folders.
    with open(os.path.join(root, "sprites.lua"), "w") as f:
        f.write("-- The fireflies of anim/fireflies.lua: bright while flying, dim while resting.\n")
        f.write("Sprites = {\n")
        for name in ("firefly_glow", "firefly_dim"):
            f.write('   { Name = "%s", ImageFile = "anim/%s.png", SpriteC = 1 },\n' % (name, name))
        f.write("}\n")


if __name__ == "__main__":
    main()
