#!/usr/bin/env python3
"""Draws the customer games' pictures: the shop counter room rmm001 with its wares, the dog
treats, the gangway and the door, the close-up mho001 with its folio, the market room rmm002,
the map's floatplane and market nodes (data/rooms/), the customers, their patience circles,
hearts, money and lock (data/ui_img/) and the tutorial's spotlight glow (data/decals/).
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


def ware(kind, hue):
    r, g, b = colorsys.hsv_to_rgb(hue, 0.65, 0.9)
    base = (int(r * 255), int(g * 255), int(b * 255))
    shapes = {
        "disc": lambda u, v: (u - 0.5) ** 2 + (v - 0.5) ** 2 < 0.16,
        "box": lambda u, v: 0.15 < u < 0.85 and 0.25 < v < 0.85,
        "bottle": lambda u, v: (0.35 < u < 0.65 and 0.4 < v < 0.9) or (0.44 < u < 0.56 and 0.1 < v < 0.4),
        "pot": lambda u, v: (u - 0.5) ** 2 / 0.14 + (v - 0.6) ** 2 / 0.09 < 1.0 or (0.3 < u < 0.7 and 0.25 < v < 0.35),
        "star": lambda u, v: math.hypot(u - 0.5, v - 0.5) < 0.2 + 0.18 * abs(math.cos(2.5 * math.atan2(v - 0.5, u - 0.5))),
        "bag": lambda u, v: (u - 0.5) ** 2 + (v - 0.62) ** 2 < 0.1 or (0.42 < u < 0.58 and 0.18 < v < 0.34),
    }
    return shape(64, 64, shapes[kind], lambda u, v: shade(base, v))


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
    kinds = ["disc", "box", "bottle", "pot", "star", "bag"]
    for i in range(1, 9):
        save("rooms", "rmm001_item_%03d.png" % i, 64, 64, ware(kinds[i % len(kinds)], i * 0.11))
    save("rooms", "rmm001_item_016.png", 64, 64, ware("pot", 0.02))
    for i in range(1, 7):
        save("rooms", "rmm002_item_%03d.png" % i, 64, 64, ware(kinds[(i + 2) % len(kinds)], 0.5 + i * 0.07))
    save("rooms", "rmm001_doggytreat.png", 64, 64, treat())
    save("rooms", "rmm001_gangway.png", 128, 64, gangway())
    save("rooms", "rmm001_door.png", 64, 128, door())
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


if __name__ == "__main__":
    main()
