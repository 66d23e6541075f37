#!/usr/bin/env python3
"""Draws the customer games' pictures: the shop counter room rmm001 with its wares, the dog
treats, the gangway, the doorway and its door, the close-up mho001 with its folio, the market
room rmm002, the map's floatplane and market nodes (data/rooms/), the customers, their
patience circles, hearts, money and lock (data/ui_img/) and the tutorial's spotlight glow
(data/decals/).
Standard library only."""
import colorsys
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_demo_images import write_png  # noqa: E402
from make_demo_room_images import shape, shade  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")


def save(folder, name, width, height, rows):
    write_png(os.path.join(ROOT, folder, name), width, height, rows)


def backdrop(width, height, used, top, bottom, floor_at, floor):
    rows = []
    for y in range(height):
        if y >= used:
            rows.append([bottom + (255,)] * width)
            continue
        v = y / used
        if v > floor_at:
            t = (v - floor_at) / (1.0 - floor_at)
            colour = tuple(int(c * (0.8 + 0.2 * t)) for c in floor) + (255,)
            rows.append([colour] * width)
            continue
        colour = tuple(int(a + (b - a) * v) for a, b in zip(top, bottom)) + (255,)
        row = []
        for x in range(width):
            plank = (x // 64) % 2 == 0 and v < floor_at - 0.02
            row.append(tuple(max(0, c - 12) for c in colour[:3]) + (255,) if plank else colour)
        rows.append(row)
    return rows


def layered(size, layers, edge=(40, 30, 20, 255)):
    """A picture of parts: the first part that holds a pixel colours it; the union of the parts
    gets a two-pixel dark outline so that each ware reads on any floor."""
    def part_at(x, y):
        u, v = (x + 0.5) / size, (y + 0.5) / size
        for inside, fill in layers:
            if inside(u, v):
                return fill(u, v)
        return None

    grid = [[part_at(x, y) for x in range(size)] for y in range(size)]
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            colour = grid[y][x]
            if colour is None:
                row.append((0, 0, 0, 0))
            elif any(not (0 <= x + dx < size and 0 <= y + dy < size) or grid[y + dy][x + dx] is None
                     for dx, dy in ((-2, 0), (2, 0), (0, -2), (0, 2))):
                row.append(edge)
            else:
                row.append(colour if len(colour) == 4 else colour + (255,))
        rows.append(row)
    return rows


def flat(colour):
    return lambda u, v: colour


def lit(colour):
    return lambda u, v: shade(colour, v)


def ellipse(cx, cy, rx, ry):
    return lambda u, v: ((u - cx) / rx) ** 2 + ((v - cy) / ry) ** 2 < 1.0


def rect(x0, y0, x1, y1):
    return lambda u, v: x0 < u < x1 and y0 < v < y1


def ring(cx, cy, r0, r1):
    return lambda u, v: r0 < math.hypot(u - cx, v - cy) < r1


def star(cx, cy, arms, inner, outer, turn=0.0):
    """A star of straight-edged arms, the first pointing up."""
    def inside(u, v):
        a = math.atan2(u - cx, -(v - cy)) - turn
        step = 2 * math.pi / arms
        a = (a + step / 2) % step - step / 2
        r = math.hypot(u - cx, v - cy)
        # The arm narrows linearly from the inner radius at its sides to the tip.
        limit = outer - (outer - inner) * abs(a) / (step / 2)
        return r < limit
    return inside


def union(*parts):
    return lambda u, v: any(p(u, v) for p in parts)


def lantern():
    glass = rect(0.3, 0.3, 0.7, 0.78)
    frame = union(rect(0.24, 0.22, 0.76, 0.3), rect(0.22, 0.78, 0.78, 0.88),
                  rect(0.3, 0.3, 0.35, 0.78), rect(0.65, 0.3, 0.7, 0.78))
    handle = ring(0.5, 0.2, 0.08, 0.13)
    flame = ellipse(0.5, 0.56, 0.07, 0.12)
    top = lambda u, v: v < 0.2 and v > 0.12 and handle(u, v)
    return layered(64, [(flame, flat((255, 150, 30))), (frame, lit((70, 70, 80))),
                        (glass, flat((255, 230, 140))), (top, flat((70, 70, 80)))])


def tin_box():
    lid = rect(0.12, 0.3, 0.88, 0.42)
    body = rect(0.16, 0.42, 0.84, 0.86)
    band = rect(0.16, 0.58, 0.84, 0.66)
    return layered(64, [(lid, lit((200, 205, 215))), (band, flat((150, 40, 40))),
                        (body, lit((170, 175, 185)))])


def ink_bottle():
    cork = rect(0.42, 0.14, 0.58, 0.26)
    neck = rect(0.4, 0.26, 0.6, 0.42)
    body = union(rect(0.26, 0.42, 0.74, 0.88), ellipse(0.5, 0.44, 0.24, 0.08))
    label = rect(0.32, 0.56, 0.68, 0.74)
    return layered(64, [(cork, flat((170, 120, 70))), (label, flat((240, 235, 210))),
                        (neck, lit((40, 50, 120))), (body, lit((30, 40, 110)))])


def kettle():
    body = ellipse(0.5, 0.6, 0.3, 0.26)
    spout = lambda u, v: 0.68 < u < 0.93 and abs(v - (0.66 - 0.9 * (u - 0.68))) < 0.05
    handle = lambda u, v: v < 0.42 and ring(0.5, 0.42, 0.17, 0.23)(u, v)
    knob = ellipse(0.5, 0.34, 0.06, 0.04)
    base = rect(0.26, 0.8, 0.74, 0.86)
    return layered(64, [(knob, flat((40, 40, 40))), (handle, flat((40, 40, 40))),
                        (base, flat((80, 80, 90))), (body, lit((190, 195, 205))),
                        (spout, lit((170, 175, 185)))])


def starfish():
    arms = star(0.5, 0.52, 5, 0.14, 0.42)
    dots = lambda u, v: arms(u, v) and (int(u * 64) // 3 + int(v * 64) // 3) % 4 == 0 \
        and math.hypot(u - 0.5, v - 0.52) > 0.1
    return layered(64, [(dots, flat((255, 200, 120))), (arms, lit((240, 110, 40)))])


def flour_sack():
    body = union(ellipse(0.5, 0.64, 0.3, 0.26), rect(0.3, 0.36, 0.7, 0.64))
    tie = rect(0.36, 0.26, 0.64, 0.32)
    tuft = lambda u, v: v < 0.26 and v > 0.1 and abs(u - 0.5) < 0.04 + 0.8 * (0.26 - v) * 0.6
    word = lambda u, v: 0.36 < u < 0.64 and 0.58 < v < 0.7 and (int(u * 64) % 4 < 2)
    return layered(64, [(tie, flat((140, 90, 40))), (word, flat((90, 110, 170))),
                        (union(body, tuft), lit((245, 240, 225)))])


def jar():
    lid = rect(0.3, 0.16, 0.7, 0.28)
    body = union(rect(0.24, 0.3, 0.76, 0.86), ellipse(0.5, 0.3, 0.26, 0.06))
    jam = rect(0.28, 0.5, 0.72, 0.82)
    shine = rect(0.3, 0.34, 0.36, 0.48)
    return layered(64, [(lid, lit((200, 60, 50))), (shine, flat((255, 255, 255))),
                        (jam, lit((170, 40, 80))), (body, flat((200, 225, 235)))])


def plate():
    rim = ellipse(0.5, 0.55, 0.42, 0.3)
    well = ellipse(0.5, 0.55, 0.28, 0.19)
    pattern = lambda u, v: rim(u, v) and not well(u, v) and abs(math.hypot((u - 0.5) / 0.42, (v - 0.55) / 0.3) - 0.83) < 0.04
    return layered(64, [(pattern, flat((60, 90, 180))), (well, flat((235, 235, 240))),
                        (rim, lit((250, 250, 252)))])


def teapot():
    body = ellipse(0.5, 0.62, 0.28, 0.22)
    lid = ellipse(0.5, 0.4, 0.16, 0.06)
    knob = ellipse(0.5, 0.32, 0.05, 0.04)
    spout = lambda u, v: 0.7 < u < 0.94 and abs(v - (0.62 - 1.0 * (u - 0.7))) < 0.05
    handle = lambda u, v: u < 0.3 and ring(0.26, 0.6, 0.08, 0.14)(u, v)
    return layered(64, [(knob, flat((230, 200, 80))), (lid, lit((250, 250, 245))),
                        (spout, lit((240, 240, 235))), (handle, flat((230, 200, 80))),
                        (body, lit((250, 250, 245)))])


def basket():
    body = lambda u, v: 0.5 < v < 0.88 and abs(u - 0.5) < 0.4 - 0.12 * (v - 0.5) / 0.38
    handle = lambda u, v: v < 0.55 and ring(0.5, 0.55, 0.3, 0.35)(u, v)
    loaf = ellipse(0.5, 0.5, 0.22, 0.1)
    weave = lambda u, v: (int(u * 64) // 4 + int(v * 64) // 4) % 2 == 0
    return layered(64, [(loaf, lit((220, 160, 80))),
                        (body, lambda u, v: (150, 100, 45) if weave(u, v) else (190, 140, 70)),
                        (handle, flat((150, 100, 45)))])


def clay_pot():
    body = ellipse(0.5, 0.6, 0.32, 0.28)
    neck = rect(0.36, 0.2, 0.64, 0.36)
    lip = rect(0.3, 0.16, 0.7, 0.22)
    water = rect(0.36, 0.16, 0.64, 0.2)
    stripe = lambda u, v: body(u, v) and abs(v - 0.56) < 0.025
    return layered(64, [(water, flat((80, 150, 230))), (lip, lit((190, 100, 60))),
                        (stripe, flat((110, 60, 30))), (neck, lit((200, 110, 70))),
                        (body, lit((205, 115, 70)))])


def brass_bell():
    crown = ellipse(0.5, 0.2, 0.06, 0.06)
    body = lambda u, v: 0.24 < v < 0.8 and abs(u - 0.5) < 0.14 + 0.24 * ((v - 0.24) / 0.56) ** 2
    lip = rect(0.1, 0.76, 0.9, 0.82)
    clapper = ellipse(0.5, 0.87, 0.07, 0.06)
    return layered(64, [(crown, lit((200, 160, 50))), (lip, lit((190, 150, 40))),
                        (body, lambda u, v: shade((230, 185, 60) if u < 0.42 else (205, 160, 45), v)),
                        (clapper, flat((90, 70, 30)))])


def hat():
    brim = ellipse(0.5, 0.66, 0.46, 0.12)
    crown = union(rect(0.3, 0.32, 0.7, 0.64), ellipse(0.5, 0.32, 0.2, 0.08))
    band = rect(0.3, 0.54, 0.7, 0.62)
    return layered(64, [(band, flat((170, 40, 40))), (crown, lit((235, 205, 130))),
                        (brim, lit((225, 195, 120)))])


def compass_rose():
    main = star(0.5, 0.5, 4, 0.09, 0.44)
    minor = star(0.5, 0.5, 4, 0.06, 0.24, math.pi / 4)
    north = lambda u, v: main(u, v) and v < 0.5 and abs(u - 0.5) < (0.5 - v) * 0.3 + 0.001
    halves = lambda u, v: (40, 60, 110) if (u - 0.5) * (v - 0.5) < 0 else (235, 230, 210)
    return layered(64, [(north, flat((210, 40, 40))), (main, halves),
                        (minor, flat((200, 170, 80)))])


def grain_sack():
    body = union(ellipse(0.5, 0.64, 0.32, 0.26), rect(0.28, 0.38, 0.72, 0.64))
    tie = rect(0.38, 0.28, 0.62, 0.34)
    top = lambda u, v: 0.12 < v < 0.28 and abs(u - 0.5) < 0.05 + (0.28 - v) * 0.8
    grain = lambda u, v: 0.12 < v < 0.22 and top(u, v) and (int(u * 64) + int(v * 64)) % 3 == 0
    patch = rect(0.52, 0.6, 0.66, 0.74)
    return layered(64, [(grain, flat((240, 200, 80))), (tie, flat((90, 60, 30))),
                        (patch, flat((140, 100, 60))), (union(body, top), lit((185, 150, 100)))])


def treat():
    def inside(u, v):
        bar = 0.2 < u < 0.8 and 0.42 < v < 0.58
        knobs = any((u - cx) ** 2 + (v - cy) ** 2 < 0.012 for cx in (0.2, 0.8) for cy in (0.38, 0.62))
        return bar or knobs
    return shape(64, 64, inside, lambda u, v: (230, 210, 170, 255))


def gangway():
    def inside(u, v):
        return 0.05 < u < 0.95 and abs(v - (0.7 - 0.4 * u)) < 0.1
    return shape(128, 64, inside, lambda u, v: shade((150, 100, 60), v))


def door():
    return shape(64, 128, lambda u, v: 0.1 < u < 0.9 and 0.05 < v < 0.98,
                 lambda u, v: shade((110, 70, 40), v) if abs(u - 0.5) > 0.04 else (60, 40, 20, 255))


def doorway():
    """The door's empty frame: a gangway laid to it shows the door (drawn in front) inside."""
    def fill(u, v):
        if 0.1 < u < 0.9 and v > 0.06:
            return (45, 32, 22, 255)
        return shade((170, 130, 85), v)
    return shape(64, 128, lambda u, v: 0.02 < u < 0.98 and v < 0.99, fill)


def hatch():
    return shape(128, 64, lambda u, v: 0.05 < u < 0.95 and 0.2 < v < 0.8,
                 lambda u, v: shade((90, 80, 70), v))


def folio():
    return shape(64, 64, lambda u, v: 0.15 < u < 0.85 and 0.2 < v < 0.8,
                 lambda u, v: (180, 40, 40, 255) if u > 0.5 else (200, 60, 60, 255))


def exit_arrow():
    return shape(64, 64, lambda u, v: (0.3 < u < 0.7 and v > 0.45) or (v > 0.15 and abs(u - 0.5) < v - 0.15 and v < 0.5),
                 lambda u, v: (240, 220, 160, 255))


def node(colour):
    def inside(u, v):
        return (u - 0.5) ** 2 + (v - 0.5) ** 2 < 0.2
    return shape(64, 64, inside, lambda u, v: colour + (255,))


def floatplane(colour):
    def inside(u, v):
        body = abs(v - 0.45) < 0.08 and 0.1 < u < 0.9
        wing = abs(u - 0.5) < 0.08 and 0.15 < v < 0.75
        floats = abs(v - 0.78) < 0.04 and 0.2 < u < 0.8
        return body or wing or floats
    return shape(64, 64, inside, lambda u, v: colour + (255,))


def stall(colour):
    def inside(u, v):
        roof = v > 0.15 and v < 0.4 and abs(u - 0.5) < 0.45 - (0.4 - v)
        body = 0.2 < u < 0.8 and 0.4 <= v < 0.85
        return roof or body
    return shape(64, 64, inside, lambda u, v: colour + (255,) if v < 0.4 else shade(colour, v))


def customer(index):
    hue = (index * 0.137) % 1.0
    r, g, b = colorsys.hsv_to_rgb(hue, 0.5, 0.85)
    coat = (int(r * 255), int(g * 255), int(b * 255), 255)
    skin = (240 - 8 * (index % 5), 200 - 10 * (index % 4), 170 - 12 * (index % 3), 255)
    rows = []
    for y in range(128):
        row = []
        for x in range(128):
            u, v = (x + 0.5) / 128, (y + 0.5) / 128
            head = (u - 0.5) ** 2 + (v - 0.32) ** 2 < 0.04
            body = (u - 0.5) ** 2 / 0.12 + (v - 0.95) ** 2 / 0.16 < 1.0
            eye = any((u - ex) ** 2 + (v - 0.3) ** 2 < 0.0008 for ex in (0.44, 0.56))
            if eye:
                row.append((30, 30, 30, 255))
            elif head:
                row.append(skin)
            elif body:
                row.append(coat)
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def circle(colour):
    rows = []
    for y in range(64):
        row = []
        for x in range(64):
            r = math.hypot((x + 0.5) / 64 - 0.5, (y + 0.5) / 64 - 0.5)
            row.append(colour + (255,) if 0.4 < r < 0.48 else (0, 0, 0, 0))
        rows.append(row)
    return rows


def heart():
    def inside(u, v):
        x, y = (u - 0.5) * 2.4, (0.45 - v) * 2.4
        return (x * x + y * y - 1) ** 3 - x * x * y ** 3 < 0
    return shape(32, 32, inside, lambda u, v: (220, 40, 60, 255), edge=(120, 10, 20, 255))


def money(count):
    def inside(u, v):
        coins = [(0.5 + 0.12 * math.cos(i * 2.1), 0.55 - 0.08 * i) for i in range(count)]
        return any((u - cx) ** 2 / 0.04 + (v - cy) ** 2 / 0.012 < 1.0 for cx, cy in coins)
    return shape(64, 64, inside, lambda u, v: (240, 200, 60, 255), edge=(140, 100, 20, 255))


def lock():
    def inside(u, v):
        body = 0.25 < u < 0.75 and 0.45 < v < 0.85
        shackle = 0.12 < math.hypot(u - 0.5, v - 0.45) < 0.2 and v < 0.45
        return body or shackle
    return shape(32, 32, inside, lambda u, v: (200, 40, 40, 255))


def counter_piece(col, row, size=16):
    """One piece of the customer games' counter (skin "demo_counter"): an opaque dark wood top
    with a brass rim, so that the customers' light texts read on it and nothing shows through."""
    rows = []
    for y in range(size):
        line = []
        for x in range(size):
            edge_x = (col == 0 and x < 4) or (col == 2 and x >= size - 4)
            edge_y = (row == 0 and y < 4) or (row == 2 and y >= size - 4)
            brass_x = (col == 0 and x == 1) or (col == 2 and x == size - 2)
            brass_y = (row == 0 and y == 1) or (row == 2 and y == size - 2)
            if brass_x or brass_y:
                line.append((220, 180, 80, 255))
            elif edge_x or edge_y:
                line.append((50, 30, 16, 255))
            else:
                grain = 6 if y % 5 == 2 else 0
                line.append((92 - grain, 60 - grain, 36 - grain, 255))
        rows.append(line)
    return rows


def glow(size):
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            r = math.hypot((x + 0.5) / size - 0.5, (y + 0.5) / size - 0.5) * 2.0
            a = max(0.0, 1.0 - r) ** 1.5
            row.append((255, 255, 255, int(255 * a)))
        rows.append(row)
    return rows


def main():
    save("rooms", "rmm001_bg.png", 1024, 1024,
         backdrop(1024, 1024, 768, (150, 120, 90), (90, 70, 50), 0.7, (120, 90, 60)))
    save("rooms", "rmm002_bg.png", 1024, 1024,
         backdrop(1024, 1024, 768, (120, 170, 210), (70, 110, 140), 0.72, (160, 140, 110)))
    save("rooms", "mho001_bg.png", 512, 512,
         backdrop(512, 512, 512, (80, 70, 60), (50, 40, 30), 0.8, (70, 60, 50)))
    # Each ware looks like its name (infos/items.lua) and, in the market, its three clues.
    dock = [lantern, tin_box, ink_bottle, kettle, starfish, flour_sack, jar, plate]
    for i, draw in enumerate(dock, 1):
        save("rooms", "rmm001_item_%03d.png" % i, 64, 64, draw())
    save("rooms", "rmm001_item_016.png", 64, 64, teapot())
    market = [basket, clay_pot, brass_bell, hat, compass_rose, grain_sack]
    for i, draw in enumerate(market, 1):
        save("rooms", "rmm002_item_%03d.png" % i, 64, 64, draw())
    save("rooms", "rmm001_doggytreat.png", 64, 64, treat())
    save("rooms", "rmm001_gangway.png", 128, 64, gangway())
    save("rooms", "rmm001_door.png", 64, 128, door())
    save("rooms", "rmm001_doorway.png", 64, 128, doorway())
    save("rooms", "rmm001_hatch.png", 128, 64, hatch())
    save("rooms", "mho001_folio.png", 64, 64, folio())
    save("rooms", "mho001_exit.png", 64, 64, exit_arrow())
    looks = {"": (120, 150, 190), "_current": (250, 200, 60), "_locked": (90, 90, 90)}
    for suffix, colour in looks.items():
        save("rooms", "map001_floatplane%s.png" % suffix, 64, 64, floatplane(colour))
        save("rooms", "map001_market%s.png" % suffix, 64, 64, stall(colour))
    for i in range(1, 26):
        save("ui_img", "ui_customer_%03d.png" % i, 128, 128, customer(i))
    for i, colour in enumerate([(80, 200, 80), (230, 200, 40), (240, 130, 30), (210, 40, 40)]):
        save("ui_img", "ui_customercircle_%03d.png" % (i + 1), 64, 64, circle(colour))
    for i in range(1, 6):
        save("ui_img", "ui_money_%03d.png" % i, 64, 64, money(i))
    save("ui_img", "ui_heart.png", 32, 32, heart())
    save("ui_img", "ui_customer_locked.png", 32, 32, lock())
    save("decals", "spr_hint_glow.png", 128, 128, glow(128))
    for i, name in enumerate(["tl", "tc", "tr", "cl", "cc", "cr", "bl", "bc", "br"]):
        save("ui_img", "counter_%s.png" % name, 16, 16, counter_piece(i % 3, i // 3))


if __name__ == "__main__":
    main()
