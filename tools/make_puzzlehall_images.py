#!/usr/bin/env python3
"""Draws the puzzle hall's pictures into data/rooms/ and the swap minigames' pictures into
data/swap/ (power-of-two sizes, standard library only)."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_demo_images import write_png  # noqa: E402
from make_demo_room_images import shape, shade  # noqa: E402


def hall_background(width, height, used):
    """A panelled hall: a warm wall with tall arched windows over a chequered floor, drawn into
    the top `used` rows; the rest stays dark."""
    rows = []
    for y in range(height):
        if y >= used:
            rows.append([(20, 20, 30, 255)] * width)
            continue
        v = y / used
        row = []
        for x in range(width):
            u = x / width
            if v < 0.66:
                px = (int(120 - 40 * v), int(90 - 30 * v), int(70 - 20 * v))
                if (x // 128) % 2 == 0:
                    px = tuple(c + 8 for c in px)
                cu = (x % 256) / 256.0
                window = abs(cu - 0.5) < 0.18 and 0.12 < v < 0.5
                arch = (cu - 0.5) ** 2 + ((v - 0.12) * 2.0) ** 2 < 0.18 ** 2
                if window or arch:
                    glow = 0.5 + 0.5 * math.sin(u * 9.0)
                    px = (int(60 + 30 * glow), int(80 + 40 * glow), int(140 + 40 * glow))
                    if abs(cu - 0.5) < 0.008 or abs(v - 0.3) < 0.004:
                        px = (60, 45, 35)
                if abs(v - 0.64) < 0.02:
                    px = (70, 50, 35)
            else:
                dark = ((x // 64) + int((v - 0.66) * 30)) % 2
                px = (150, 140, 125) if dark else (95, 85, 75)
            row.append(px + (255,))
        rows.append(row)
    return rows


def easel(u, v):
    board = 0.12 < u < 0.88 and 0.05 < v < 0.6
    legs = v >= 0.6 and (abs(u - (0.3 - 0.15 * (v - 0.6))) < 0.04
                         or abs(u - (0.7 + 0.15 * (v - 0.6))) < 0.04)
    return board or legs


def easel_fill(u, v):
    if 0.16 < u < 0.84 and 0.09 < v < 0.56:
        return picture_pixel((u - 0.16) / 0.68, (v - 0.09) / 0.47)
    return shade((140, 95, 55), v)


def picture_pixel(u, v):
    """The swap picture: a sunset over the sea with a sailing boat, bold enough that each of
    nine tiles reads on its own (a sun, a horizon, a hull, a sail, a numbered rim)."""
    if v < 0.55:
        t = v / 0.55
        px = [int(250 - 60 * t), int(180 - 100 * t), int(90 + 30 * t)]
        if (u - 0.7) ** 2 + (v - 0.35) ** 2 < 0.018:
            px = [255, 230, 120]
    else:
        wave = 0.5 + 0.5 * math.sin(u * 40.0 + v * 25.0)
        px = [20, int(70 + 30 * wave), int(120 + 40 * wave)]
    hull = 0.18 < u < 0.52 and 0.58 < v < 0.68 and abs(u - 0.35) < 0.17 - (v - 0.58) * 0.8
    sail = 0.34 < u < 0.36 + (0.58 - v) * 0.5 and 0.18 < v < 0.58
    if hull:
        px = [110, 60, 30]
    elif sail:
        px = [245, 245, 235]
    if u < 0.02 or u > 0.98 or v < 0.02 or v > 0.98:
        px = [60, 40, 25]
    return tuple(px) + (255,)


def swap_tile(col, row, size=128, mark=True):
    """One tile of the 3-by-3 picture, with a corner mark so that a turned tile shows it (the
    gallery's swaps never turn a tile: theirs go without)."""
    rows = []
    for y in range(size):
        line = []
        for x in range(size):
            u = (col * size + x + 0.5) / (3 * size)
            v = (row * size + y + 0.5) / (3 * size)
            px = picture_pixel(u, v)
            if mark and x < 12 and y < 12:
                px = (250, 250, 250, 255)
            if x < 2 or y < 2 or x >= size - 2 or y >= size - 2:
                px = (30, 25, 20, 255)
            line.append(px)
        rows.append(line)
    return rows


def disc(colour):
    return lambda u, v: shade(colour, v)


def round_shape(u, v):
    return (u - 0.5) ** 2 + (v - 0.5) ** 2 < 0.2


def weight(u, v):
    return abs(u - 0.5) < 0.2 + 0.25 * v and 0.2 < v < 0.95 or (u - 0.5) ** 2 + (v - 0.15) ** 2 < 0.01


def scale_body(u, v):
    beam = abs(v - 0.2) < 0.03 and 0.05 < u < 0.95
    post = abs(u - 0.5) < 0.03 and 0.2 < v < 0.9
    foot = 0.3 < u < 0.7 and v > 0.9
    pans = any(abs(u - c) < 0.15 and 0.55 < v < 0.62 for c in (0.2, 0.8))
    strings = any(abs(abs(u - c) - (0.6 - v) * 0.35) < 0.01 and 0.2 < v < 0.58 for c in (0.2, 0.8))
    return beam or post or foot or pans or strings


def needle(u, v):
    return abs(u - 0.5) < 0.06 * (1.0 - v) + 0.01 and v < 0.95


def lever(u, v):
    stick = abs(u - 0.5) < 0.08 and 0.1 < v < 0.8
    knob = (u - 0.5) ** 2 + (v - 0.12) ** 2 < 0.02
    base = 0.2 < u < 0.8 and v >= 0.8
    return stick or knob or base


def lamp_rack(u, v):
    """A wooden rack: two posts, a top beam and a shelf, with three glass lamps (red, green,
    blue: the board's gems) hanging from the beam on brass caps."""
    post = (0.06 < u < 0.16 or 0.84 < u < 0.94) and 0.12 < v < 0.96
    beam = 0.02 < u < 0.98 and 0.12 < v < 0.22
    shelf = 0.06 < u < 0.94 and 0.84 < v < 0.9
    return post or beam or shelf or any(lamp_part(u, v, c) for c in (0.3, 0.5, 0.7))


LAMP_GLASS = ((225, 60, 50), (60, 190, 80), (70, 110, 235))


def lamp_part(u, v, c):
    cord = abs(u - c) < 0.012 and 0.22 <= v < 0.36
    cap = abs(u - c) < 0.06 and 0.36 <= v < 0.44
    bulb = ((u - c) / 0.085) ** 2 + ((v - 0.58) / 0.15) ** 2 < 1.0
    return cord or cap or bulb


def lamp_rack_fill(u, v):
    for i, c in enumerate((0.3, 0.5, 0.7)):
        if abs(u - c) < 0.012 and 0.22 <= v < 0.36:
            return (40, 35, 30, 255)
        if abs(u - c) < 0.06 and 0.36 <= v < 0.44:
            return shade((205, 165, 70), (v - 0.36) / 0.08 + abs(u - c) * 6)
        d = ((u - c) / 0.085) ** 2 + ((v - 0.58) / 0.15) ** 2
        if d < 1.0:
            glass = LAMP_GLASS[i]
            spot = ((u - c + 0.03) / 0.03) ** 2 + ((v - 0.52) / 0.04) ** 2 < 1.0
            if spot:
                return (250, 250, 235, 255)
            lit = 1.25 - 0.6 * d
            return tuple(max(0, min(255, int(x * lit))) for x in glass) + (255,)
    grain = 0.85 + 0.15 * math.sin(u * 50.0 + math.sin(v * 9.0) * 3.0)
    return shade(tuple(int(x * grain) for x in (150, 100, 55)), v)


def lever_board(u, v):
    return 0.05 < u < 0.95 and 0.2 < v < 0.95 or lever_stick(u, v)


def lever_stick(u, v):
    """Two levers standing up out of the board's slots, thrown opposite ways."""
    for c, lean in ((0.32, -0.25), (0.68, 0.25)):
        x = c + lean * (0.5 - v)
        if abs(u - x) < 0.025 and 0.06 < v < 0.5:
            return True
        if ((u - (c + lean * 0.42)) / 0.07) ** 2 + ((v - 0.08) / 0.07) ** 2 < 1.0:
            return True
    return False


def lever_board_fill(u, v):
    for c, lean in ((0.32, -0.25), (0.68, 0.25)):
        kx = c + lean * 0.42
        d = ((u - kx) / 0.07) ** 2 + ((v - 0.08) / 0.07) ** 2
        if d < 1.0:
            return (250, 230, 200, 255) if d < 0.2 and u < kx else shade((200, 40, 35), d)
        x = c + lean * (0.5 - v)
        if abs(u - x) < 0.025 and 0.06 < v < 0.5:
            return shade((190, 190, 200), abs(u - x) * 20)
        # The slot the lever stands in, on a brass plate.
        if abs(u - c) < 0.05 and 0.3 < v < 0.55:
            return (30, 22, 18, 255)
        if abs(u - c) < 0.12 and 0.26 < v < 0.6:
            return shade((205, 165, 70), (v - 0.26) * 2)
    # The gem plates the levers exchange: red and green, with rivets.
    for c, colour in ((0.32, (200, 50, 50)), (0.68, (50, 170, 60))):
        if abs(u - c) < 0.13 and 0.68 < v < 0.88:
            edge = abs(u - c) > 0.1 or v < 0.71 or v > 0.85
            return shade(tuple(x // 2 for x in colour) if edge else colour, v - 0.68)
    rivet = any((u - a) ** 2 + (v - b) ** 2 < 0.0008 for a in (0.11, 0.89) for b in (0.27, 0.89))
    if rivet:
        return (220, 200, 150, 255)
    grain = 0.85 + 0.15 * math.sin(v * 60.0 + math.sin(u * 7.0) * 3.0)
    return shade(tuple(int(x * grain) for x in (120, 82, 55)), v)


def tray_tv(u, v):
    """The gallery tray's own little television: a rounded set on two stubby feet with a
    V of antennae, its dark screen under the tray's scene (0.23 to 0.78 across, 0.26 to 0.77
    down)."""
    body = 0.1 < u < 0.9 and 0.2 < v < 0.9 and not (
        min(u - 0.1, 0.9 - u) < 0.06 and min(v - 0.2, 0.9 - v) < 0.06
        and (min(u - 0.1, 0.9 - u) - 0.06) ** 2 + (min(v - 0.2, 0.9 - v) - 0.06) ** 2 > 0.0036)
    feet = v >= 0.9 and v < 0.97 and (0.2 < u < 0.3 or 0.7 < u < 0.8)
    aerial = v < 0.2 and v > 0.03 and any(
        abs(u - (0.5 + lean * (0.2 - v))) < 0.015 for lean in (-1.1, 1.1))
    return body or feet or aerial


def tray_tv_fill(u, v):
    # A painted tin set, sea green, round a dark screen; the scene plays on the screen.
    if 0.2 < u < 0.81 and 0.24 < v < 0.79:
        return (20, 24, 40, 255)
    if v < 0.2:
        return (70, 70, 80, 255)
    if v >= 0.9:
        return (45, 40, 35, 255)
    if 0.83 < v < 0.88 and any(abs(u - k) < 0.03 for k in (0.35, 0.5, 0.65)):
        return (230, 215, 170, 255)
    return shade((80, 160, 150), v)


def main():
    base = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
    rooms = os.path.join(base, "rooms")
    swap = os.path.join(base, "swap")
    os.makedirs(rooms, exist_ok=True)
    os.makedirs(swap, exist_ok=True)
    write_png(os.path.join(rooms, "puzzlehall_bg.png"), 1024, 1024,
              hall_background(1024, 1024, 768))
    write_png(os.path.join(rooms, "easel.png"), 128, 128, shape(128, 128, easel, easel_fill))
    # The gallery tray's television set, its own (the tray's scene plays on its screen).
    write_png(os.path.join(rooms, "tray_tv.png"), 128, 128, shape(128, 128, tray_tv, tray_tv_fill))
    # The demo room's picture frame on its right edge: the same easel, small.
    write_png(os.path.join(rooms, "easel_small.png"), 64, 64, shape(64, 64, easel, easel_fill))
    write_png(os.path.join(rooms, "scale_table.png"), 128, 128,
              shape(128, 128, scale_body, disc((180, 150, 60))))
    write_png(os.path.join(rooms, "lamp_rack.png"), 128, 128,
              shape(128, 128, lamp_rack, lamp_rack_fill))
    write_png(os.path.join(rooms, "lever_board.png"), 128, 128,
              shape(128, 128, lever_board, lever_board_fill))
    write_png(os.path.join(swap, "swap_board.png"), 512, 512,
              shape(512, 512, lambda u, v: True, lambda u, v: shade((70, 50, 35), v * 0.3)))
    for i in range(9):
        write_png(os.path.join(swap, "swap_%03d.png" % (i + 1)), 128, 128,
                  swap_tile(i % 3, i // 3))
        write_png(os.path.join(swap, "gal_tile_%03d.png" % (i + 1)), 128, 128,
                  swap_tile(i % 3, i // 3, mark=False))
    write_png(os.path.join(swap, "swap_whole.png"), 512, 512,
              [[picture_pixel((x + 0.5) / 512, (y + 0.5) / 512) for x in range(512)]
               for y in range(512)])
    # The gallery's swap boards show the whole picture they open, small.
    write_png(os.path.join(swap, "swap_thumb.png"), 64, 64,
              [[picture_pixel((x + 0.5) / 64, (y + 0.5) / 64) for x in range(64)]
               for y in range(64)])
    write_png(os.path.join(swap, "scale_body.png"), 256, 256,
              shape(256, 256, scale_body, disc((180, 150, 60))))
    write_png(os.path.join(swap, "scale_needle.png"), 16, 128,
              shape(16, 128, needle, disc((200, 40, 40))))
    for name, colour in (("weight_small", (120, 120, 130)), ("weight_big", (80, 80, 90))):
        write_png(os.path.join(swap, name + ".png"), 64, 64,
                  shape(64, 64, weight, disc(colour)))
    for name, colour in (("red", (210, 50, 50)), ("green", (50, 180, 60)),
                         ("blue", (60, 90, 220))):
        write_png(os.path.join(swap, "gem_" + name + ".png"), 64, 64,
                  shape(64, 64, round_shape, disc(colour)))
        write_png(os.path.join(swap, "slot_" + name + ".png"), 64, 64,
                  shape(64, 64, lambda u, v: 0.1 < u < 0.9 and 0.1 < v < 0.9,
                        disc(tuple(c // 2 for c in colour))))
    write_png(os.path.join(swap, "trig_lever.png"), 64, 128,
              shape(64, 128, lever, disc((160, 160, 170))))


if __name__ == "__main__":
    main()
