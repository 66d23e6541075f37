#!/usr/bin/env python3
"""Draws the demo game's images into data/ (plain PNG writer, no third-party modules)."""
import math
import os
import struct
import zlib


def write_png(path, width, height, pixels):
    """pixels: list of rows, each a list of (r, g, b, a)."""
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def lantern(size=128):
    """A round lantern with a warm glow, transparent outside."""
    rows = []
    c = (size - 1) / 2.0
    for y in range(size):
        row = []
        for x in range(size):
            d = math.hypot(x - c, y - c) / c
            if d > 1.0:
                row.append((0, 0, 0, 0))
                continue
            glow = max(0.0, 1.0 - d)
            r = int(200 + 55 * glow)
            g = int(120 + 110 * glow)
            b = int(40 + 60 * glow)
            ring = 0.86 < d < 0.94 or abs(x - c) < 2
            if ring:
                r, g, b = 90, 50, 20
            row.append((r, g, b, 255 if d < 0.97 else int(255 * (1.0 - d) / 0.03)))
        rows.append(row)
    return rows


def lantern_strip(frames=4, size=64):
    """A lantern flickering over frames side by side: the glow grows and fades."""
    rows = [[] for _ in range(size)]
    c = (size - 1) / 2.0
    for f in range(frames):
        strength = 0.55 + 0.45 * math.sin(math.pi * f / frames)
        for y in range(size):
            for x in range(size):
                d = math.hypot(x - c, y - c) / c
                if d > 1.0:
                    rows[y].append((0, 0, 0, 0))
                    continue
                glow = max(0.0, 1.0 - d) * strength
                ring = 0.84 < d < 0.94
                if ring:
                    rows[y].append((90, 50, 20, 255))
                else:
                    rows[y].append((int(150 + 105 * glow), int(80 + 150 * glow),
                                    int(30 + 70 * glow), 255))
    return rows


def frame_piece(col, row, size=16):
    """One piece of a nine-slice frame: a dark wood edge with a gold line on the outside
    edges, a plain parchment centre, opaque: a panel hides what lies behind it."""
    rows = []
    for y in range(size):
        line = []
        for x in range(size):
            edge_x = (col == 0 and x < 4) or (col == 2 and x >= size - 4)
            edge_y = (row == 0 and y < 4) or (row == 2 and y >= size - 4)
            gold_x = (col == 0 and x == 1) or (col == 2 and x == size - 2)
            gold_y = (row == 0 and y == 1) or (row == 2 and y == size - 2)
            if gold_x or gold_y:
                line.append((230, 190, 70, 255))
            elif edge_x or edge_y:
                line.append((90, 55, 30, 255))
            else:
                line.append((235, 220, 180, 255))
        rows.append(line)
    return rows


def border_bar(width, height, mirror):
    """A side bar: vertical stripes darkening away from the game area."""
    rows = []
    for y in range(height):
        line = []
        for x in range(width):
            t = (width - 1 - x) / (width - 1) if not mirror else x / (width - 1)
            shade = 1.0 - 0.7 * t
            stripe = 0.85 if (x // 16 + y // 64) % 2 else 1.0
            line.append((int(60 * shade * stripe), int(45 * shade * stripe),
                         int(90 * shade * stripe), 255))
        rows.append(line)
    return rows


PIECES = ["tl", "tc", "tr", "cl", "cc", "cr", "bl", "bc", "br"]

# Seven-segment strokes of the digit font: a, b, c, d, e, f, g as in a clock display.
SEGMENTS = {
    "0": "abcdef", "1": "bc", "2": "abged", "3": "abgcd", "4": "fgbc", "5": "afgcd",
    "6": "afgedc", "7": "abc", "8": "abcdefg", "9": "abcdfg", ":": ":", "-": "g", "+": "+",
}
DIGIT_W, DIGIT_H = 20, 32


def segment_lines(name):
    """End points of the strokes of one character in a 20 x 32 cell."""
    l, r, t, m, b = 4.0, 15.0, 4.0, 15.5, 27.0
    lines = {"a": ((l, t), (r, t)), "b": ((r, t), (r, m)), "c": ((r, m), (r, b)),
             "d": ((l, b), (r, b)), "e": ((l, m), (l, b)), "f": ((l, t), (l, m)),
             "g": ((l, m), (r, m))}
    if name == ":":
        return [((9.5, 10.0), (9.5, 11.0)), ((9.5, 21.0), (9.5, 22.0))]
    if name == "+":
        return [((4.0, m), (15.0, m)), ((9.5, 10.0), (9.5, 21.0))]
    return [lines[k] for k in SEGMENTS[name]]


def digit_atlas(colour):
    """The digit font's atlas: one 20 x 32 cell per character, strokes with soft edges."""
    names = list(SEGMENTS)
    width, height = 256, 64
    rows = [[(0, 0, 0, 0)] * width for _ in range(height)]
    for i, name in enumerate(names):
        ox, oy = (i % 12) * DIGIT_W, (i // 12) * DIGIT_H
        for y in range(DIGIT_H):
            for x in range(DIGIT_W):
                px, py = x + 0.5, y + 0.5
                d = 99.0
                for (x1, y1), (x2, y2) in segment_lines(name):
                    vx, vy = x2 - x1, y2 - y1
                    length = vx * vx + vy * vy
                    k = 0.0 if length == 0 else max(0.0, min(1.0, ((px - x1) * vx + (py - y1) * vy) / length))
                    d = min(d, math.hypot(px - (x1 + k * vx), py - (y1 + k * vy)))
                a = max(0.0, min(1.0, 2.6 - d))
                if a > 0:
                    shade = 0.75 + 0.25 * (1.0 - y / DIGIT_H)
                    rows[oy + y][ox + x] = tuple(int(c * shade) for c in colour) + (int(255 * a),)
    return rows


def digit_font_lua():
    """The digit font's description: the atlas, an alternate atlas and one entry a glyph."""
    out = ["-- Drawn by tools/make_demo_images.py: seven-segment digits for counters.",
           'Img = "fonts/digits.png"', 'AltImg = "fonts/digits_alt.png"', "Offset = 4",
           "PreOffset = 0", "Font = {"]
    for i, name in enumerate(SEGMENTS):
        x, y = (i % 12) * DIGIT_W, (i // 12) * DIGIT_H
        out.append('  { Glyph = "%s", x = %d, y = %d, w = %d, h = %d, Offset = 1 },'
                   % (name, x, y, DIGIT_W - 4, DIGIT_H))
    out.append('  { Glyph = " ", x = 240, y = 32, w = 10, h = 32 },')
    out.append("}")
    return "\n".join(out) + "\n"


def cursor_file(width, height, hot_x, hot_y, pixels):
    """A ".cur" file of one 32-bit picture; the AND mask marks the clear pixels."""
    colour = b"".join(bytes((b, g, r, a)) for row in reversed(pixels) for (r, g, b, a) in row)
    stride = (width + 31) // 32 * 4
    mask = b""
    for row in reversed(pixels):
        bits = bytearray(stride)
        for x, px in enumerate(row):
            if px[3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(bits)
    dib = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    dib += colour + mask
    entry = struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, hot_x, hot_y, len(dib), 22)
    return struct.pack("<HHH", 0, 2, 1) + entry + dib


def write_ani(path, width, height, hot_x, hot_y, frames, jiffies):
    """An animated cursor: each frame a list of rows of (r, g, b, a), shown for its jiffies
    (1/60 s) in order."""
    def chunk(kind, data):
        pad = b"\x00" if len(data) % 2 else b""
        return kind + struct.pack("<I", len(data)) + data + pad

    header = struct.pack("<9I", 36, len(frames), len(frames), width, height, 32, 1, jiffies[0], 1)
    icons = b"".join(chunk(b"icon", cursor_file(width, height, hot_x, hot_y, f)) for f in frames)
    body = b"ACON" + chunk(b"anih", header)
    body += chunk(b"rate", struct.pack("<%dI" % len(jiffies), *jiffies))
    body += chunk(b"LIST", b"fram" + icons)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(chunk(b"RIFF", body))


def inside_polygon(x, y, points):
    """Even-odd rule for the point (x, y)."""
    hit = False
    for i, (x1, y1) in enumerate(points):
        x2, y2 = points[i - 1]
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            hit = not hit
    return hit


def outlined_shape(size, inside, fill):
    """Rows of a shape: fill(x, y) inside, a dark brown edge one pixel around, clear outside."""
    mask = [[inside(x + 0.5, y + 0.5) for x in range(size)] for y in range(size)]
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            if mask[y][x]:
                row.append(fill(x, y) + (255,))
            elif any(0 <= y + dy < size and 0 <= x + dx < size and mask[y + dy][x + dx]
                     for dy in (-1, 0, 1) for dx in (-1, 0, 1)):
                row.append((70, 35, 15, 255))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


ARROW = [(2, 2), (2, 24), (8, 19), (12, 29), (16, 27), (12, 18), (19, 18)]


def arrow_cursor(size=32):
    """A warm pointing arrow, gold at the tip darkening to orange."""
    def fill(x, y):
        t = min(1.0, (x + y) / 36.0)
        return (255, int(215 - 95 * t), int(110 - 80 * t))
    return outlined_shape(size, lambda x, y: inside_polygon(x, y, ARROW), fill)


def lantern_cursor(frame, frames=4, size=32):
    """A small lantern hanging from its ring, the hot spot at the top; the flame flickers."""
    strength = 0.6 + 0.4 * math.sin(math.pi * (frame + 0.5) / frames)

    def inside(x, y):
        ring = 1.5 <= math.hypot(x - 16, y - 5) <= 3.5 and y <= 7
        cap = 7 <= y <= 10 and 9 <= x <= 23
        body = 10 <= y <= 26 and abs(x - 16) <= 7 - 2 * abs(y - 18) / 8.0
        base = 26 <= y <= 29 and 10 <= x <= 22
        return ring or cap or body or base

    def fill(x, y):
        if y < 10 or y > 26:
            return (120, 70, 30)
        d = math.hypot((x - 15.5) / 5.0, (y - 18.5) / 7.0)
        glow = max(0.0, 1.0 - d) * strength
        return (int(170 + 85 * glow), int(90 + 150 * glow), int(30 + 90 * glow))
    return outlined_shape(size, inside, fill)


def button(width, height, top, bottom, edge):
    """A rounded button with a vertical gradient and a one-pixel edge, transparent corners."""
    rows = []
    r = height / 3.0
    for y in range(height):
        t = y / (height - 1.0)
        fill = tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(3))
        line = []
        for x in range(width):
            # Distance outside the rounded rectangle (negative inside).
            cx = min(max(x + 0.5, r), width - r)
            cy = min(max(y + 0.5, r), height - r)
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy) - r
            a = max(0.0, min(1.0, 0.5 - d))
            colour = edge if d > -1.5 else fill
            line.append(colour + (int(255 * a),))
        rows.append(line)
    return rows


def spark(size=32):
    """A white particle: a soft round glow with a faint four-point star, drawn tinted."""
    rows = []
    c = (size - 1) / 2.0
    for y in range(size):
        line = []
        for x in range(size):
            dx, dy = (x - c) / c, (y - c) / c
            d = math.hypot(dx, dy)
            glow = max(0.0, 1.0 - d) ** 2
            star = max(0.0, 1.0 - 6.0 * min(abs(dx), abs(dy))) * max(0.0, 1.0 - d) * 0.6
            a = min(1.0, glow + star)
            line.append((255, 255, 255, int(255 * a)))
        rows.append(line)
    return rows


def wrong_click(size=32):
    """The wrong pick's mark: a red cross with a dark rim, soft at its ends."""
    rows = []
    c = (size - 1) / 2.0
    for y in range(size):
        line = []
        for x in range(size):
            dx, dy = (x - c) / c, (y - c) / c
            # Distance from the nearer diagonal, in pixels.
            bar = min(abs(dx - dy), abs(dx + dy)) * c / math.sqrt(2.0)
            reach = max(abs(dx), abs(dy))
            if reach > 0.92 or bar > 4.5:
                line.append((0, 0, 0, 0))
            elif bar > 2.8 or reach > 0.82:
                line.append((60, 10, 10, 230))
            else:
                line.append((220, 36, 36, 255))
        rows.append(line)
    return rows


def splash_logo(width=256, height=128):
    """The distribution's splash: a lantern on a dark teal plate with a gold edge."""
    rows = button(width, height, (24, 70, 78), (10, 34, 40), (232, 190, 110))
    glow = lantern(96)
    ox, oy = (width - 96) // 2, (height - 96) // 2
    for y in range(96):
        for x in range(96):
            r, g, b, a = glow[y][x]
            if a == 0:
                continue
            br, bg, bb, ba = rows[oy + y][ox + x]
            t = a / 255.0
            rows[oy + y][ox + x] = (int(r * t + br * (1 - t)), int(g * t + bg * (1 - t)),
                                    int(b * t + bb * (1 - t)), ba)
    return rows


def scene_sky(width, height, top, bottom, stars, clear=()):
    """One band of the night sky: a vertical gradient from top to bottom colour, with stars.

    The moon is drawn additively over the sky, so a star under its disc shows through it:
    no star falls inside any of the `clear` ellipses (centre x, y, radii in pixels)."""
    rows = []
    for y in range(height):
        t = y / float(height - 1)
        base = tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(3))
        rows.append([base + (255,)] * width)
    for i in range(stars):
        x = (i * 73 + 11) % width
        y = (i * 41 + 7) % height
        glint = 160 + (i * 37) % 96
        if any(((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0 for cx, cy, rx, ry in clear):
            continue
        rows[y][x] = (glint, glint, min(255, glint + 30), 255)
    return rows


def scene_cloud(width=128, height=64):
    """A soft grey-blue cloud of three overlapping puffs, transparent outside."""
    puffs = ((0.3, 0.6, 0.28), (0.55, 0.45, 0.34), (0.78, 0.62, 0.22))
    rows = []
    for y in range(height):
        line = []
        for x in range(width):
            u, v = x / float(width), y / float(height)
            a = 0.0
            for cx, cy, r in puffs:
                d = math.hypot((u - cx) / r, (v - cy) * height / width / r * 2.2)
                a = max(a, 1.0 - d)
            a = max(0.0, min(1.0, a * 2.5))
            line.append((190, 200, 225, int(200 * a)))
        rows.append(line)
    return rows


def scene_moon(size=64):
    """A pale moon with a soft rim; the glow decal pulses it."""
    rows = []
    c = (size - 1) / 2.0
    for y in range(size):
        line = []
        for x in range(size):
            d = math.hypot(x - c, y - c) / c
            a = max(0.0, min(1.0, (1.0 - d) * 6.0))
            shade = 235 - int(30 * ((x * 7 + y * 3) % 11) / 10.0 * (d < 0.8))
            line.append((shade, shade, 210, int(255 * a)))
        rows.append(line)
    return rows


def scene_banner(width=64, height=32):
    """A caravan pennant: deep red cloth with a gold stripe, for the soft-body flag."""
    rows = []
    for y in range(height):
        line = []
        for x in range(width):
            if abs(y - height // 2) < height // 10:
                line.append((232, 190, 110, 255))
            else:
                shade = 150 + int(40 * x / width)
                line.append((shade, 30, 40, 255))
        rows.append(line)
    return rows


# Where the moon stands in the night scenes laid over 2 by 2 sky tiles (the story pages'
# "storyboard/night_sky.lua" and "moon_rise.lua", the demo screen's and the demo room's
# skies): its top-left corner and size in fractions of the scene.
SKY_MOONS = (
    ((0.76, 0.10), (0.09, 0.12)),
    ((0.40, 0.25), (0.20, 0.266667)),
    ((0.04, 0.18), (0.09, 0.12)),
    ((0.80, 0.08), (0.09, 0.12)),
)


def sky_clear(row, size):
    """The moons' discs as ellipses in the pixels of one sky tile of the given row (0 top,
    1 bottom). The same picture fills both tiles of a row, so both columns' moons count;
    each disc grows by two pixels so no glint touches its rim."""
    clear = []
    for (x, y), (w, h) in SKY_MOONS:
        for column in (0, 1):
            cx = ((x + w / 2.0) * 2.0 - column) * size
            cy = ((y + h / 2.0) * 2.0 - row) * size
            clear.append((cx, cy, w * size + 2.0, h * size + 2.0))
    return clear


def scene_images(root):
    """The pictures of the demo's background scene, "ui/demo.lua"."""
    folder = os.path.join(root, "scenes")
    write_png(os.path.join(folder, "sky_top.png"), 128, 128,
              scene_sky(128, 128, (8, 10, 34), (22, 30, 70), 40, sky_clear(0, 128)))
    write_png(os.path.join(folder, "sky_bottom.png"), 128, 128,
              scene_sky(128, 128, (22, 30, 70), (58, 44, 60), 12, sky_clear(1, 128)))
    write_png(os.path.join(folder, "cloud.png"), 128, 64, scene_cloud(128, 64))
    write_png(os.path.join(folder, "moon.png"), 64, 64, scene_moon())
    write_png(os.path.join(folder, "banner.png"), 128, 64, scene_banner(128, 64))
    # The background editor's tile palette ("backgrounds/*.png"): a green field with a
    # light cross, plain to tell from the night sky.
    tile = []
    for y in range(128):
        line = []
        for x in range(128):
            if abs(x - 64) < 6 or abs(y - 64) < 6:
                line.append((230, 230, 160, 255))
            else:
                line.append((40, 140 + (x + y) % 2 * 10, 60, 255))
        tile.append(line)
    write_png(os.path.join(root, "backgrounds", "demo_tile.png"), 128, 128, tile)


def framework_cursors(root):
    """The framework's cursors by file name: 01 normal, 02 magnify, 03 down, 04 hand, 05 up,
    06 left, 07 right, 12 text."""
    def warm(x, y):
        t = min(1.0, (x + y) / 40.0)
        return (255, int(215 - 95 * t), int(110 - 80 * t))

    # An arrow pointing up, turned for the four directions; the hot spot is its tip.
    up = [(16, 2), (28, 14), (21, 14), (21, 29), (11, 29), (11, 14), (4, 14)]
    turns = {"05": lambda x, y: (x, y), "03": lambda x, y: (x, 31 - y),
             "06": lambda x, y: (y, x), "07": lambda x, y: (31 - y, x)}
    hots = {"05": (16, 2), "03": (16, 29), "06": (2, 16), "07": (29, 16)}
    for number, turn in turns.items():
        points = [turn(x, y) for x, y in up]
        rows = outlined_shape(32, lambda x, y, p=points: inside_polygon(x, y, p), warm)
        write_ani(os.path.join(root, "cursors", "cursor_%s.ani" % number), 32, 32,
                  hots[number][0], hots[number][1], [rows], [10])

    def magnify(x, y):
        lens = math.hypot(x - 12, y - 12) <= 9
        handle = abs((x - y)) <= 2.5 and 17 <= (x + y) / 2.0 <= 29
        return lens or handle

    def lens_fill(x, y):
        if math.hypot(x - 12, y - 12) <= 6.5:
            return (200, 230, 255)
        return (150, 95, 40)

    def text_bar(x, y):
        stem = 14 <= x <= 18 and 4 <= y <= 28
        serif = (4 <= y <= 6 or 26 <= y <= 28) and 9 <= x <= 23
        return stem or serif

    def hand(x, y):
        finger = 12 <= x <= 17 and 2 <= y <= 16
        palm = 9 <= x <= 26 and 13 <= y <= 28
        knuckles = 17 <= x <= 26 and 11 <= y <= 14
        return finger or palm or knuckles

    write_ani(os.path.join(root, "cursors", "cursor_01.ani"), 32, 32, 2, 2, [arrow_cursor()], [10])
    write_ani(os.path.join(root, "cursors", "cursor_02.ani"), 32, 32, 12, 12,
              [outlined_shape(32, magnify, lens_fill)], [10])
    write_ani(os.path.join(root, "cursors", "cursor_04.ani"), 32, 32, 14, 2,
              [outlined_shape(32, hand, warm)], [10])
    write_ani(os.path.join(root, "cursors", "cursor_12.ani"), 32, 32, 16, 16,
              [outlined_shape(32, text_bar, lambda x, y: (250, 240, 220))], [10])


def dog_part(width, height, inside, fill):
    """A body part of the demo dog: inside(u, v) with u across and v along the bone, both
    0..1, v = 0 at the bone's pivot (the picture's bottom row); fill(u, v) its colour; a dark
    outline one pixel wide."""
    def at(x, y):
        return inside((x + 0.5) / width, 1.0 - (y + 0.5) / height)
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            if not at(x, y):
                row.append((0, 0, 0, 0))
                continue
            edge = not all(0 <= x + dx < width and 0 <= y + dy < height and at(x + dx, y + dy)
                           for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
            if edge:
                row.append((70, 44, 20, 255))
            else:
                r, g, b = fill((x + 0.5) / width, 1.0 - (y + 0.5) / height)
                row.append((r, g, b, 255))
        rows.append(row)
    return rows


def dog_images(root):
    """The demo dog's bone pictures (coat parts in the "_tan" colouring), its red collar,
    and the sprite set that names them."""
    tan = (214, 160, 92)
    shade = (182, 128, 66)

    def ellipse(u, v, cu=0.5, cv=0.5, ru=0.5, rv=0.5):
        return ((u - cu) / ru) ** 2 + ((v - cv) / rv) ** 2 <= 1.0

    def body_fill(u, v):
        return shade if u > 0.66 else tan

    def head_fill(u, v):
        if math.hypot(u - 0.5, v - 0.9) < 0.11:
            return (40, 26, 18)  # nose
        if math.hypot(u - 0.36, v - 0.55) < 0.07 or math.hypot(u - 0.64, v - 0.55) < 0.07:
            return (30, 20, 14)  # eyes
        if ellipse(u, v, 0.5, 0.22, 0.3, 0.18):
            return (120, 72, 34)  # ears
        return tan

    def tail(u, v):
        return abs(u - 0.5) <= 0.4 * (1.0 - 0.7 * v) and v >= 0.02

    # The hip end's first row stays clear, as the tail's: a texture sampled across its edge
    # wraps round to the other end, and an opaque row there drew a dash beyond the paw.
    def leg(u, v):
        return 0.1 <= u <= 0.9 and 0.03 <= v <= 0.97

    def leg_fill(u, v):
        return (110, 70, 36) if v > 0.82 else shade

    def neck(u, v):
        return 0.22 <= u <= 0.78

    def leg_fill_short(u, v):
        return leg_fill(u, v / 0.7)

    def collar_fill(u, v):
        if 0.4 <= v <= 0.62:
            return (240, 210, 70) if abs(u - 0.5) < 0.1 and v > 0.5 else (200, 30, 36)
        return tan

    parts = {
        "dog_body_tan": (64, 128, lambda u, v: ellipse(u, v, ru=0.34), body_fill),
        "dog_head_tan": (64, 64, lambda u, v: ellipse(u, v, ru=0.36), head_fill),
        "dog_tail_tan": (16, 32, tail, lambda u, v: tan),
        "dog_leg": (16, 64, lambda u, v: leg(u, v / 0.7), leg_fill_short),
        "dog_neck": (32, 32, neck, lambda u, v: tan),
        "dog_collar_red": (32, 32, neck, collar_fill),
    }
    lines = ["-- The demo dog's pictures: bone images and clothing.", "Sprites = {"]
    for name, (w, h, inside, fill) in parts.items():
        write_png(os.path.join(root, "gfx", name + ".png"), w, h, dog_part(w, h, inside, fill))
        lines.append('   { Name = "%s", ImageFile = "gfx/%s.png", SpriteC = 1 },' % (name, name))
    lines.append("   -- The coat a dog shows when no pet names its colouring (a biped drawn on its own).")
    for bone in ("body", "head", "tail"):
        lines.append('   { Name = "dog_%s", ImageFile = "gfx/dog_%s_tan.png", SpriteC = 1 },'
                     % (bone, bone))
    lines.append("}")
    with open(os.path.join(root, "gfx", "sprites.lua"), "w") as f:
        f.write("\n".join(lines) + "\n")


def check_box(size, ticked):
    """A settings check box: a light square with a dark edge, a dark green tick when on."""
    rows = []
    for y in range(size):
        line = []
        for x in range(size):
            edge = min(x, y, size - 1 - x, size - 1 - y)
            if edge < 2:
                line.append((70, 46, 20, 255))
            else:
                line.append((250, 244, 226, 255))
        rows.append(line)
    if ticked:
        # Two strokes: down from the left, then up to the top right corner.
        pts = [(0.22, 0.52), (0.42, 0.74), (0.80, 0.24)]
        for (ax, ay), (bx, by) in zip(pts, pts[1:]):
            for y in range(size):
                for x in range(size):
                    u, v = (x + 0.5) / size, (y + 0.5) / size
                    dx, dy = bx - ax, by - ay
                    t = max(0.0, min(1.0, ((u - ax) * dx + (v - ay) * dy) / (dx * dx + dy * dy)))
                    d = math.hypot(u - ax - t * dx, v - ay - t * dy) * size
                    if d < 2.6:
                        rows[y][x] = (20, 110, 40, 255)
    return rows


def slider_track(width, height):
    """A volume slider's groove: a dark rounded bar across the whole slider, a light rim."""
    rows = []
    r = height / 2.0
    for y in range(height):
        line = []
        for x in range(width):
            cx = min(max(x + 0.5, r), width - r)
            d = math.hypot(x + 0.5 - cx, y + 0.5 - r) - (r - 3)
            if d > 1.5:
                line.append((0, 0, 0, 0))
            elif d > 0:
                line.append((232, 190, 110, 255))
            else:
                line.append((60, 40, 22, 255))
        rows.append(line)
    return rows


def menu_background(width, height):
    """The main menu's backdrop: a dusk sky over a dark harbour line with a lit lantern row."""
    rows = scene_sky(width, height, (14, 18, 52), (120, 70, 60), 0)
    for i in range(70):
        x = (i * 7919 + 13) % width
        y = (i * i * 31 + i * 17) % int(height * 0.6)
        glint = 150 + (i * 37) % 100
        rows[y][x] = (glint, glint, min(255, glint + 30), 255)
    for x in range(width):
        shore = int(height * 0.78 + 6 * math.sin(x / 17.0) + 4 * math.sin(x / 5.0))
        for y in range(shore, height):
            rows[y][x] = (18, 16, 28, 255)
    for i in range(9):
        cx = int(width * (0.08 + 0.105 * i))
        cy = int(height * 0.75)
        for y in range(cy - 3, cy + 3):
            for x in range(cx - 2, cx + 3):
                rows[y][x] = (250, 200, 110, 255)
    return rows


def corner_night(size=256):
    """The first screen's corner video, behind everything: a night sky darkening upwards, with
    stars, over a low line of dark hills. Opaque, so the screen's own stars stay outside it."""
    rows = []
    for y in range(size):
        t = y / float(size - 1)
        base = (int(10 + 26 * t), int(14 + 22 * t), int(44 + 42 * t), 255)
        rows.append([base] * size)
    for i in range(70):
        x = (i * 89 + 23) % size
        y = (i * 53 + 5) % int(size * 0.8)
        glint = 130 + (i * 47) % 120
        rows[y][x] = (glint, glint, min(255, glint + 25), 255)
        if i % 7 == 0 and 0 < x < size - 1 and 0 < y < size - 1:
            dim = (glint // 2, glint // 2, min(255, glint // 2 + 20), 255)
            for dx, dy in ((-1, 0), (1, 0), (0, -1), (0, 1)):
                rows[y + dy][x + dx] = dim
    for x in range(size):
        hill = int(size * 0.86 + 5 * math.sin(x / 23.0) + 3 * math.sin(x / 9.0 + 1.0))
        for y in range(hill, size):
            rows[y][x] = (12, 12, 26, 255)
    return rows


def corner_sky(size=256):
    """The sky seen through the corner video's round window: moonlit, brightest in the middle
    and falling off towards the backdrop's blue, so the window glows rather than ends in a
    lighter square; a few stars."""
    rows = []
    c = (size - 1) / 2.0
    for y in range(size):
        row = []
        for x in range(size):
            d = min(1.0, math.hypot(x - c, y - c) / c)
            glow = (1.0 - d) ** 1.5
            row.append((int(30 + 70 * glow), int(38 + 80 * glow), int(92 + 90 * glow), 255))
        rows.append(row)
    for i in range(20):
        x = (i * 61 + 37) % size
        y = (i * 97 + 19) % size
        rows[y][x] = (225, 230, 255, 255)
    return rows


def round_window(size=64):
    """A disc, opaque inside with a one-pixel soft rim: the corner video's window (a mask; only
    its alpha counts)."""
    rows = []
    c = (size - 1) / 2.0
    r = size / 2.0 - 1.0
    for y in range(size):
        row = []
        for x in range(size):
            cover = max(0.0, min(1.0, r + 0.5 - math.hypot(x - c, y - c)))
            row.append((255, 255, 255, int(255 * cover)))
        rows.append(row)
    return rows


def corner_video_images(root):
    # Power-of-two sides; the video draws the backdrop and the sky 184 pixels square.
    write_png(os.path.join(root, "ui_img", "corner_night.png"), 256, 256, corner_night())
    write_png(os.path.join(root, "ui_img", "corner_sky.png"), 256, 256, corner_sky())
    write_png(os.path.join(root, "ui_img", "corner_window.png"), 64, 64, round_window())


if __name__ == "__main__":
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
    write_png(os.path.join(root, "gfx", "logo.png"), 128, 128, lantern())
    write_png(os.path.join(root, "ui_img", "lantern_strip.png"), 256, 64, lantern_strip())
    write_png(os.path.join(root, "distro", "splash_logo.png"), 256, 128, splash_logo())
    for i, name in enumerate(PIECES):
        write_png(os.path.join(root, "ui_img", "frame_%s.png" % name), 16, 16,
                  frame_piece(i % 3, i // 3))
    write_png(os.path.join(root, "ui_img", "border_left.png"), 256, 256, border_bar(256, 256, False))
    write_png(os.path.join(root, "ui_img", "border_right.png"), 256, 256, border_bar(256, 256, True))
    for state, top, bottom in (("off", (96, 72, 40), (60, 42, 22)),
                               ("over", (150, 112, 56), (96, 66, 30)),
                               ("click", (60, 42, 22), (96, 72, 40))):
        write_png(os.path.join(root, "ui_img", "button_%s.png" % state), 128, 32,
                  button(128, 32, top, bottom, (232, 190, 110)))
    write_png(os.path.join(root, "particles", "spark.png"), 32, 32, spark())
    write_png(os.path.join(root, "particles", "wrong_click.png"), 32, 32, wrong_click())
    write_png(os.path.join(root, "ui_img", "blue.png"), 16, 16,
              [[(20, 40, 110, 200)] * 16 for _ in range(16)])
    # The settings' check boxes and volume sliders.
    write_png(os.path.join(root, "ui_img", "check_on.png"), 32, 32, check_box(32, True))
    write_png(os.path.join(root, "ui_img", "check_off.png"), 32, 32, check_box(32, False))
    write_png(os.path.join(root, "ui_img", "slider_track.png"), 256, 16, slider_track(256, 16))
    write_png(os.path.join(root, "ui_img", "slider_thumb.png"), 16, 32,
              button(16, 32, (150, 112, 56), (96, 66, 30), (60, 40, 22)))
    write_png(os.path.join(root, "ui_img", "menu_bg.png"), 256, 256, menu_background(256, 256))
    # The text boxes' caret.
    write_png(os.path.join(root, "ui_img", "cursor.png"), 4, 32,
              [[(40, 30, 20, 255)] * 4 for _ in range(32)])
    write_png(os.path.join(root, "ui_img", "fade_bg.png"), 64, 64,
              [[(0, 0, 0, 160)] * 64 for _ in range(64)])
    # The band under the players' and languages' lists: opaque and near black, so that the
    # names not chosen, drawn grey, stand out from it as clearly as text must (about 5:1).
    write_png(os.path.join(root, "ui_img", "list_band.png"), 64, 64,
              [[(12, 9, 6, 255)] * 64 for _ in range(64)])
    write_png(os.path.join(root, "fonts", "digits.png"), 256, 64, digit_atlas((255, 200, 90)))
    write_png(os.path.join(root, "fonts", "digits_alt.png"), 256, 64, digit_atlas((150, 220, 255)))
    with open(os.path.join(root, "fonts", "digits.lua"), "w") as f:
        f.write(digit_font_lua())
    write_ani(os.path.join(root, "cursors", "arrow.ani"), 32, 32, 2, 2, [arrow_cursor()], [10])
    write_ani(os.path.join(root, "cursors", "hand.ani"), 32, 32, 16, 1,
              [lantern_cursor(f) for f in range(4)], [8, 8, 8, 8])
    framework_cursors(root)
    corner_video_images(root)
    scene_images(root)
    dog_images(root)
