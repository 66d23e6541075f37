#!/usr/bin/env python3
"""Draws the demo shop: the room "shop001" (back wall, floor, three rugs and a lamp) into
data/rooms/, and into data/ui_img/ the catalogue's large icons, the pet menu's action icons
("icon_<action>_off"/"_on"), its locked placeholder "ui_pc_001" and the more-games picture.
Standard library only; the PNG writer is the demo image script's."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_demo_images import write_png  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
CLEAR = (0, 0, 0, 0)


def canvas(w, h, colour=CLEAR):
    return [[colour for _ in range(w)] for _ in range(h)]


def box(px, x0, y0, x1, y1, colour):
    for y in range(max(0, y0), min(len(px), y1)):
        for x in range(max(0, x0), min(len(px[0]), x1)):
            px[y][x] = colour


def ellipse(px, cx, cy, rx, ry, colour, edge=None):
    for y in range(len(px)):
        for x in range(len(px[0])):
            d = ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2
            if d <= 1.0:
                px[y][x] = edge if edge and d > 0.8 else colour


def background():
    # 1024 x 768 drawn into a 1024 x 1024 picture: textures keep power-of-two sides.
    w, h = 1024, 768
    px = canvas(w, 1024)
    for y in range(h):
        if y < 470:
            shade = 150 + int(30 * y / 470)
            colour = (shade, shade - 25, shade - 60, 255)
        else:
            board = ((y - 470) // 40) % 2
            colour = (120 - 15 * board, 80 - 10 * board, 45, 255)
        for x in range(w):
            px[y][x] = colour
    # A counter at the back and a window.
    box(px, 600, 300, 960, 470, (110, 70, 40, 255))
    box(px, 600, 290, 960, 305, (80, 50, 30, 255))
    box(px, 120, 90, 380, 300, (150, 200, 230, 255))
    box(px, 245, 90, 255, 300, (90, 60, 40, 255))
    box(px, 120, 190, 380, 200, (90, 60, 40, 255))
    return w, 1024, px


def rug(colour, edge, w=320, h=96, pw=512, ph=128):
    # The rug fills w x h at the top left of a power-of-two picture.
    px = canvas(pw, ph)
    ellipse(px, w / 2, h / 2, w / 2 - 2, h / 2 - 2, colour + (255,), edge + (255,))
    return pw, ph, px


def lamp():
    w, h = 64, 128
    px = canvas(w, h)
    box(px, 29, 40, 35, 120, (60, 60, 60, 255))
    box(px, 16, 118, 48, 126, (50, 50, 50, 255))
    for y in range(6, 42):
        half = 8 + (y - 6) * 0.5
        for x in range(w):
            if abs(x + 0.5 - w / 2) <= half:
                px[y][x] = (240, 210, 110, 255)
    return w, h, px


def icon(colour, size=64, mark=None):
    px = canvas(size, size)
    ellipse(px, size / 2, size / 2, size / 2 - 2, size / 2 - 2, colour + (255,), (40, 40, 40, 255))
    if mark:
        mark(px, size)
    return size, size, px


def collar_mark(px, size):
    for y in range(size):
        for x in range(size):
            d = math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2)
            if size * 0.22 <= d <= size * 0.3:
                px[y][x] = (200, 30, 30, 255)


def lock_mark(px, size):
    box(px, size // 3, size // 2, 2 * size // 3, 3 * size // 4, (60, 60, 60, 255))
    box(px, size // 3 + 4, size // 3, 2 * size // 3 - 4, size // 2, (90, 90, 90, 255))


def harbour_games(size=128):
    """The more-games link's picture: a harbour at dusk (sky, sea, a striped lighthouse with
    its light and a sailing boat) in a dark frame, so the link shows what it leads to."""
    px = canvas(size, size)
    for y in range(size):
        if y < 80:
            shade = int(60 * y / 80)
            colour = (70 + shade, 110 + shade // 2, 190 - shade, 255)
        else:
            wave = 12 if (y // 5) % 2 else 0
            colour = (30 + wave, 80 + wave, 150 + wave, 255)
        for x in range(size):
            px[y][x] = colour
    # The lighthouse on its rock: red and white bands, a lit lantern room.
    ellipse(px, 34, 96, 26, 10, (90, 80, 70, 255))
    for y in range(36, 92):
        half = 8 + (y - 36) // 8
        band = (220, 40, 40, 255) if ((y - 36) // 11) % 2 else (245, 245, 240, 255)
        box(px, 34 - half, y, 34 + half, y + 1, band)
    box(px, 26, 26, 43, 36, (255, 230, 120, 255))
    box(px, 24, 22, 45, 26, (40, 40, 40, 255))
    # The boat: hull, mast and sail.
    box(px, 70, 92, 112, 100, (110, 60, 30, 255))
    box(px, 74, 100, 108, 104, (110, 60, 30, 255))
    box(px, 90, 44, 93, 92, (60, 40, 20, 255))
    for y in range(48, 88):
        box(px, 94, y, 94 + (y - 48) // 2, y + 1, (250, 250, 245, 255))
    # The frame.
    for i in range(4):
        box(px, i, i, size - i, i + 1, (40, 40, 40, 255))
        box(px, i, size - i - 1, size - i, size - i, (40, 40, 40, 255))
        box(px, i, i, i + 1, size - i, (40, 40, 40, 255))
        box(px, size - i - 1, i, size - i, size - i, (40, 40, 40, 255))
    return size, size, px


def main():
    rooms = os.path.join(ROOT, "rooms")
    ui_img = os.path.join(ROOT, "ui_img")
    out = [
        (os.path.join(rooms, "shop001_bg.png"), background()),
        (os.path.join(rooms, "shop001_rug.png"), rug((150, 130, 100), (110, 90, 60))),
        (os.path.join(rooms, "shop001_rug_red.png"), rug((190, 50, 50), (120, 20, 20))),
        (os.path.join(rooms, "shop001_rug_blue.png"), rug((50, 80, 190), (20, 40, 120))),
        (os.path.join(rooms, "shop001_lamp.png"), lamp()),
        (os.path.join(ui_img, "icon_shop001_rug_red_lg.png"),
         rug((190, 50, 50), (120, 20, 20), 128, 64, 128, 64)),
        (os.path.join(ui_img, "icon_shop001_rug_blue_lg.png"),
         rug((50, 80, 190), (20, 40, 120), 128, 64, 128, 64)),
        (os.path.join(ui_img, "icon_shop001_lamp_lg.png"), lamp()),
        (os.path.join(ui_img, "icon_wear_collar_off.png"), icon((200, 190, 170), mark=collar_mark)),
        (os.path.join(ui_img, "icon_wear_collar_on.png"), icon((250, 230, 150), mark=collar_mark)),
        (os.path.join(ui_img, "ui_pc_001.png"), icon((120, 120, 120), mark=lock_mark)),
        (os.path.join(ui_img, "moregames_harbour.png"), harbour_games()),
    ]
    for path, (w, h, px) in out:
        write_png(path, w, h, px)


if __name__ == "__main__":
    main()
