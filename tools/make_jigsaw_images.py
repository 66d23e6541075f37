#!/usr/bin/env python3
"""Draws the pictures of the puzzle hall's jigsaw, slide and layer minigames into
data/jigsaw/ and their hall items into data/rooms/ (power-of-two sizes, standard library
only)."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_demo_images import write_png  # noqa: E402
from make_demo_room_images import shape, shade  # noqa: E402


def landscape(u, v):
    """The jigsaw's picture: sky, sun, two hills and a lake."""
    if (u - 0.72) ** 2 + (v - 0.25) ** 2 < 0.012:
        return (250, 210, 70)
    hill1 = 0.55 + 0.12 * math.sin(u * 5.0 + 0.5)
    hill2 = 0.68 + 0.08 * math.sin(u * 9.0 + 2.0)
    if v > 0.82:
        ripple = 10 * math.sin(u * 60.0 + v * 20.0)
        return (40, int(90 + ripple), int(170 + ripple))
    if v > hill2:
        return (50, int(120 + 60 * (v - hill2)), 45)
    if v > hill1:
        return (80, int(150 - 40 * (v - hill1)), 60)
    return (int(120 + 80 * v), int(170 + 60 * v), 235)


def flower(u, v):
    """The ordered and multi-round jigsaws' picture: a flower on a pale ground."""
    du, dv = u - 0.5, v - 0.42
    r = math.hypot(du, dv)
    a = math.atan2(dv, du)
    if r < 0.09:
        return (240, 190, 40)
    if r < 0.22 + 0.07 * math.cos(a * 6.0):
        return (220, 70, 110)
    if abs(u - 0.5) < 0.025 and v > 0.5:
        return (50, 140, 60)
    if v > 0.5 and abs(du - 0.12 * math.sin((v - 0.5) * 9.0)) < 0.06 and 0.65 < v < 0.8:
        return (70, 160, 70)
    return (235, 230, 205)


def rings(u, v):
    """The slide's picture: coloured rings whose centre sits off the middle."""
    r = math.hypot(u - 0.4, v - 0.45)
    band = int(r * 12.0)
    colours = [(230, 80, 60), (240, 170, 50), (90, 180, 90), (60, 140, 210), (150, 90, 200)]
    base = colours[band % len(colours)]
    t = 0.8 + 0.2 * math.cos(u * 6.0)
    return tuple(int(c * t) for c in base)


def cut(picture, cols, rows, col, row, size, edge=(60, 45, 35)):
    """One piece of the picture with a thin dark rim, so pieces read apart."""
    out = []
    for y in range(size):
        line = []
        for x in range(size):
            if x < 2 or y < 2 or x >= size - 2 or y >= size - 2:
                line.append(edge + (255,))
                continue
            u = (col + (x + 0.5) / size) / cols
            v = (row + (y + 0.5) / size) / rows
            line.append(picture(u, v) + (255,))
        out.append(line)
    return out


def flat(width, height, colour, rim=None, rim_width=0):
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            on_rim = rim and (x < rim_width or y < rim_width or x >= width - rim_width
                              or y >= height - rim_width)
            row.append((rim if on_rim else colour) + (255,))
        rows.append(row)
    return rows


def table(width=960, height=624, planks=8, texture=(1024, 1024)):
    """The play area: planks of wood across. The boards show it at width x height; it is drawn
    in those proportions into a power-of-two texture at least as large, which the boards scale
    down to its place, so that nothing is stretched up from a smaller picture."""
    tw, th = texture
    pitch = height / planks
    rows = []
    for ty in range(th):
        y = (ty + 0.5) * height / th
        plank = int(y / pitch)
        inside = y - plank * pitch
        if inside < 2:
            rows.append([(60, 40, 25, 255)] * tw)
            continue
        base = (120, 82, 50) if plank % 2 else (110, 75, 45)
        row = []
        for tx in range(tw):
            x = (tx + 0.5) * width / tw
            grain = 7.0 * math.sin(x / 10.7 + plank * 1.7) + 2.0 * math.sin(x / 3.1 + inside / 5.0)
            row.append(tuple(max(0, min(255, int(c + grain))) for c in base) + (255,))
        rows.append(row)
    return rows


def card(colour, size=128):
    """A playing card shape of one colour with a lighter centre mark."""
    def inside(u, v):
        return 0.04 < u < 0.96 and 0.02 < v < 0.98

    light = tuple(min(255, c + 70) for c in colour)

    def fill(u, v):
        if (u - 0.5) ** 2 + (v - 0.5) ** 2 < 0.04:
            return light + (255,)
        return shade(colour, v)

    return shape(size, size, inside, fill)


def piece_icon(colour, size=64):
    """A jigsaw piece with two knobs, for the hall's items."""
    def inside(u, v):
        body = 0.15 < u < 0.8 and 0.25 < v < 0.9
        knob_top = (u - 0.47) ** 2 + (v - 0.18) ** 2 < 0.012
        knob_right = (u - 0.87) ** 2 + (v - 0.57) ** 2 < 0.012
        return body or knob_top or knob_right

    return shape(size, size, inside, lambda u, v: shade(colour, v))


def main():
    base = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
    out = os.path.join(base, "jigsaw")
    rooms = os.path.join(base, "rooms")
    # Textures are powers of two on every device: the table and the boards' frame are made as
    # large as the largest place they are shown at (960 x 624 and 528 x 528).
    write_png(os.path.join(out, "jig_table.png"), 1024, 1024, table())
    write_png(os.path.join(out, "jig_frame.png"), 1024, 1024, flat(1024, 1024, (70, 55, 40)))
    for i in range(9):
        write_png(os.path.join(out, "jig_%03d.png" % (i + 1)), 128, 128,
                  cut(landscape, 3, 3, i % 3, i // 3, 128))
    write_png(os.path.join(out, "jig_decoy.png"), 128, 128, cut(rings, 2, 2, 1, 1, 128))
    for i in range(4):
        write_png(os.path.join(out, "ord_%03d.png" % (i + 1)), 128, 128,
                  cut(flower, 2, 2, i % 2, i // 2, 128))
    write_png(os.path.join(out, "mr_bg1.png"), 256, 128, flat(256, 128, (90, 120, 80)))
    write_png(os.path.join(out, "mr_bg2.png"), 256, 128, flat(256, 128, (80, 90, 130)))
    for i in range(15):
        write_png(os.path.join(out, "slide_%02d.png" % (i + 1)), 128, 128,
                  cut(rings, 4, 4, i % 4, i // 4, 128, edge=(30, 30, 30)))
    write_png(os.path.join(out, "card_red.png"), 128, 128, card((200, 50, 50)))
    write_png(os.path.join(out, "card_blue.png"), 128, 128, card((50, 80, 200)))
    icons = {"hall_jigsaw": (90, 160, 90), "hall_ordered": (210, 90, 120),
             "hall_rounds": (200, 170, 60), "hall_slide": (80, 140, 210),
             "hall_layers": (150, 90, 200), "hall_game_jigsaw": (230, 130, 40),
             "hall_tabbed": (60, 170, 170), "hall_multisquare": (120, 120, 130)}
    for name, colour in icons.items():
        write_png(os.path.join(rooms, name + ".png"), 64, 64, piece_icon(colour))


if __name__ == "__main__":
    main()
