#!/usr/bin/env python3
"""Draws the library's pictures into data/library/ (standard library only): the room, its
props, the logbook's pages (sprites "log_l001" to "log_r003"), the mouse (sprites "mouse" and, on the run, "mouse_run")
and the two calendar sheets; the soft glow "decals/spr_glow_007.png" that the lights use and
the showroom compass's wider, brighter "decals/spr_glow_wide.png";
and the library's block of data/img/sprites.lua."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_demo_images import write_png, segment_lines, DIGIT_W, DIGIT_H  # noqa: E402
from make_demo_room_images import shape, shade  # noqa: E402

BEGIN = "   -- The library's pictures (tools/make_demo_library_images.py)."
END = "   -- End of the library's pictures."


def background(width, height, used):
    """A panelled wall with three shelves of coloured book spines over a plank floor, drawn
    into the top `used` rows."""
    spines = [(150, 40, 40), (40, 90, 150), (60, 120, 60), (170, 140, 60), (110, 60, 130)]
    rows = []
    for y in range(height):
        if y >= used:
            rows.append([(20, 16, 12, 255)] * width)
            continue
        row = []
        for x in range(width):
            if y >= 600:
                px = (96, 66, 40) if (y // 24 + x // 160) % 2 else (84, 58, 34)
            else:
                px = (70, 50, 36) if (x // 128) % 2 else (64, 46, 32)
                shelf = (y - 60) % 180
                if 40 <= y < 580 and shelf >= 168:
                    px = (120, 84, 50)
                elif 40 <= y < 580 and shelf >= 60 and (x % 400) < 300:
                    k = x // 22
                    if x % 22 < 19 and shelf >= 60 + (k * 7) % 30:
                        px = spines[(k * 3 + y // 180) % len(spines)]
            row.append(px + (255,))
        rows.append(row)
    return rows


def glow(size, falloff=1.5):
    """A white disc fading out from its centre (the light of a lamp or a candle); a smaller
    falloff keeps it bright further out."""
    half = size / 2.0
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            d = min(1.0, math.hypot(x + 0.5 - half, y + 0.5 - half) / half)
            row.append((255, 255, 255, int(255 * (1.0 - d) ** falloff)))
        rows.append(row)
    return rows


def digits_on(rows, text, left, top, colour, scale=1):
    """Strokes the characters of `text` into rows (each a 20 x 32 cell times scale)."""
    height = len(rows)
    width = len(rows[0])
    for i, ch in enumerate(text):
        for (x0, y0), (x1, y1) in segment_lines(ch):
            steps = int(max(abs(x1 - x0), abs(y1 - y0)) * scale) + 1
            for s in range(steps + 1):
                t = s / steps
                cx = left + (i * DIGIT_W + x0 + (x1 - x0) * t) * scale
                cy = top + (y0 + (y1 - y0) * t) * scale
                for dy in range(-2 * scale, 2 * scale + 1):
                    for dx in range(-2 * scale, 2 * scale + 1):
                        px, py = int(cx) + dx, int(cy) + dy
                        if 0 <= px < width and 0 <= py < height:
                            rows[py][px] = colour


def page(width, height, number, left, ink):
    """A cream page with a ruled margin, a coloured drawing of its own and its number."""
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            u, v = x / width, y / height
            px = (236, 224, 190, 255)
            edge = x < 3 if not left else x >= width - 3
            if edge or y < 2 or y >= height - 2:
                px = (120, 90, 60, 255)
            elif y % 16 == 0 and 0.1 < u < 0.9:
                px = (200, 190, 160, 255)
            kind = number % 3
            if kind == 1 and (u - 0.5) ** 2 + (v - 0.35) ** 2 < 0.06:
                px = ink
            if kind == 2 and abs(u - 0.5) < 0.3 and abs(v - 0.35) < 0.2:
                px = ink
            if kind == 0 and v < 0.6 and abs(u - 0.5) < (v - 0.1) * 0.7 and v > 0.1:
                px = ink
            row.append(px)
        rows.append(row)
    digits_on(rows, str(number), width // 2 - DIGIT_W // 2, int(height * 0.68),
              (60, 40, 30, 255))
    return rows


def mouse(u, v):
    body = ((u - 0.55) / 0.38) ** 2 + ((v - 0.62) / 0.32) ** 2 < 1.0
    head = ((u - 0.2) / 0.16) ** 2 + ((v - 0.55) / 0.22) ** 2 < 1.0
    ear = ((u - 0.27) / 0.08) ** 2 + ((v - 0.28) / 0.12) ** 2 < 1.0
    tail = u > 0.88 and abs(v - 0.8 + (u - 0.88) * 0.8) < 0.05
    return body or head or ear or tail


def mouse_running(u, v):
    """The mouse on the run: the same body over four legs stretched fore and aft."""
    legs = 0.84 < v < 0.98 and any(abs(u - x - (v - 0.84) * k) < 0.035
                                   for x, k in ((0.32, -0.6), (0.42, 0.6), (0.66, -0.6),
                                                (0.76, 0.6)))
    return mouse(u, v * 1.08) or legs


def calendar(width, height, number, colour):
    rows = shape(width, height, lambda u, v: 0.05 < u < 0.95 and 0.08 < v < 0.98,
                 lambda u, v: (240, 236, 226, 255))
    for y in range(int(height * 0.1), int(height * 0.32)):
        for x in range(int(width * 0.07), int(width * 0.93)):
            rows[y][x] = colour
    for x in range(int(width * 0.2), int(width * 0.8), 12):
        for y in range(2, int(height * 0.14)):
            rows[y][x] = (60, 60, 60, 255)
    digits_on(rows, str(number), width // 2 - DIGIT_W, int(height * 0.4), colour, 2)
    return rows


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "data")
    root = os.path.join(data, "library")
    os.makedirs(root, exist_ok=True)
    write_png(os.path.join(root, "library_bg.png"), 1024, 1024, background(1024, 1024, 768))
    write_png(os.path.join(data, "decals", "spr_glow_007.png"), 128, 128, glow(128))
    # The showroom's compass lights a room that is otherwise black: its light reaches further
    # and stays bright nearly to its rim, so the shelves round the pointer read.
    write_png(os.path.join(data, "decals", "spr_glow_wide.png"), 256, 256, glow(256, 0.6))
    # The hall's way in: a bookcase.
    write_png(os.path.join(root, "hall_library.png"), 64, 64, shape(
        64, 64, lambda u, v: 0.1 < u < 0.9 and 0.05 < v < 0.95,
        lambda u, v: ((150, 40, 40, 255) if int(u * 8) % 2 else (40, 90, 150, 255))
        if (v * 3) % 1 < 0.8 else (120, 84, 50, 255)))
    # The magic lantern that shows the caravan's video story.
    write_png(os.path.join(root, "projector.png"), 128, 128, shape(
        128, 128, lambda u, v: (0.15 < u < 0.7 and 0.3 < v < 0.8) or
        (0.7 <= u < 0.95 and abs(v - 0.55) < 0.08 + (u - 0.7) * 0.4) or
        (0.35 < u < 0.5 and 0.12 < v <= 0.3) or (0.2 < u < 0.65 and 0.8 <= v < 0.95),
        lambda u, v: shade((60, 90, 110), v)))
    # The photo album that opens the two page-flip games.
    write_png(os.path.join(root, "album.png"), 64, 64, shape(
        64, 64, lambda u, v: 0.1 < u < 0.9 and 0.15 < v < 0.85,
        lambda u, v: (200, 170, 60, 255) if abs(u - 0.5) < 0.05 else shade((130, 40, 50), v)))
    # The trapdoor to the cellar, the candles and the shutters.
    write_png(os.path.join(root, "hatch.png"), 128, 64, shape(
        128, 64, lambda u, v: 0.02 < u < 0.98 and 0.05 < v < 0.95,
        lambda u, v: (200, 180, 80, 255) if abs(u - 0.5) < 0.06 and abs(v - 0.5) < 0.15
        else ((90, 62, 36, 255) if int(u * 6) % 2 else (104, 72, 42, 255))))
    write_png(os.path.join(root, "candle.png"), 32, 64, shape(
        32, 64, lambda u, v: (0.3 < u < 0.7 and 0.3 < v < 0.95) or
        ((u - 0.5) / 0.15) ** 2 + ((v - 0.17) / 0.13) ** 2 < 1.0,
        lambda u, v: (255, 200, 80, 255) if v < 0.3 else shade((236, 230, 210), v)))
    write_png(os.path.join(root, "shutters.png"), 128, 128, shape(
        128, 128, lambda u, v: 0.05 < u < 0.95 and 0.05 < v < 0.95,
        lambda u, v: (60, 80, 100, 255) if abs(u - 0.5) < 0.02 or int(v * 10) % 2
        else (80, 110, 70, 255)))
    # The reading glasses and their case (which takes them off again).
    write_png(os.path.join(root, "eyeglasses.png"), 64, 32, shape(
        64, 32, lambda u, v: abs(math.hypot((u - 0.27) / 0.22, (v - 0.55) / 0.4) - 0.8) < 0.2
        or abs(math.hypot((u - 0.73) / 0.22, (v - 0.55) / 0.4) - 0.8) < 0.2
        or (0.42 < u < 0.58 and 0.4 < v < 0.55),
        lambda u, v: (40, 40, 50, 255)))
    write_png(os.path.join(root, "glasses_case.png"), 64, 32, shape(
        64, 32, lambda u, v: 0.05 < u < 0.95 and 0.15 < v < 0.9 and
        ((u - 0.5) / 0.45) ** 2 + ((v - 0.52) / 0.5) ** 2 < 1.2,
        lambda u, v: (200, 170, 60, 255) if abs(v - 0.5) < 0.06 else shade((60, 90, 70), v)))
    write_png(os.path.join(root, "lantern.png"), 64, 128, shape(
        64, 128, lambda u, v: (0.2 < u < 0.8 and 0.2 < v < 0.9) or
        (abs(u - 0.5) < 0.1 and v <= 0.2 and v > 0.05),
        lambda u, v: (255, 220, 120, 255) if 0.3 < u < 0.7 and 0.3 < v < 0.8
        else shade((70, 70, 80), v)))
    write_png(os.path.join(root, "mouse.png"), 64, 32,
              shape(64, 32, mouse, lambda u, v: shade((150, 150, 160), v)))
    write_png(os.path.join(root, "mouse_run.png"), 64, 32,
              shape(64, 32, mouse_running, lambda u, v: shade((150, 150, 160), v)))
    write_png(os.path.join(root, "calendar_1.png"), 128, 128,
              calendar(128, 128, 1, (180, 40, 40, 255)))
    write_png(os.path.join(root, "calendar_2.png"), 128, 128,
              calendar(128, 128, 2, (40, 80, 170, 255)))
    # The logbook's pages: left and right of three spreads.
    inks = [(60, 100, 170, 255), (170, 60, 60, 255), (60, 140, 70, 255)]
    block = [BEGIN]
    for number in range(1, 4):
        for side, left in (("l", True), ("r", False)):
            name = "log_%s%03d" % (side, number)
            write_png(os.path.join(root, name + ".png"), 128, 256,
                      page(128, 256, number * 2 - (1 if left else 0), left,
                           inks[(number * 2 - (1 if left else 0)) % 3]))
            block.append("   { Name = \"%s\", ImageFile = \"library/%s.png\", SpriteC = 1 },"
                         % (name, name))
    block.append("   { Name = \"mouse\", ImageFile = \"library/mouse.png\", SpriteC = 1 },")
    block.append("   { Name = \"mouse_run\", ImageFile = \"library/mouse_run.png\", SpriteC = 1 },")
    block.append(END)
    path = os.path.join(data, "img", "sprites.lua")
    with open(path) as f:
        lines = f.read().split("\n")
    if BEGIN in lines and END in lines:
        lines[lines.index(BEGIN):lines.index(END) + 1] = block
    else:
        last = max(i for i, line in enumerate(lines) if line.strip() == "}")
        lines[last:last] = block
    with open(path, "w") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()
