#!/usr/bin/env python3
"""Draws the puzzle hall's painting pictures into data/ink/: the ink blot's pencil sketch and
coloured harbour scene with its ink texture, the trace line's ribbon and path cards, the
colour blot's banded picture with its three paint pots and their cursor icons, and the hall
items; and the splash effect's default blob picture data/img/circle.png."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_demo_images import write_png  # noqa: E402

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
CLEAR = (0, 0, 0, 0)
PAPER = (246, 240, 222, 255)
PENCIL = (70, 66, 60, 255)


def harbour_shapes(u, v):
    """Which part of the harbour scene (u, v in 0..1) a point belongs to."""
    if (u - 0.8) ** 2 + ((v - 0.2) * 0.6) ** 2 < 0.006:
        return "sun"
    hull = 0.58 <= v <= 0.68 and 0.3 + (v - 0.58) * 0.8 <= u <= 0.62 - (v - 0.58) * 0.8
    if hull:
        return "hull"
    if 0.22 <= v < 0.58 and 0.46 <= u <= 0.47:
        return "mast"
    if 0.25 <= v < 0.56 and 0.32 + (0.56 - v) * 0.4 <= u < 0.455:
        return "sail"
    sea = 0.62 + 0.02 * math.sin(u * 25.0)
    if v >= sea:
        return "sea"
    return "sky"


def sketch(w, h):
    """The pencil drawing: paper with the outlines of the harbour scene."""
    kinds = [[harbour_shapes(x / w, y / h) for x in range(w)] for y in range(h)]
    rows = []
    for y in range(h):
        row = []
        for x in range(w):
            k = kinds[y][x]
            edge = any(kinds[yy][xx] != k for yy, xx in ((y - 1, x), (y + 1, x), (y, x - 1),
                                                          (y, x + 1), (y - 2, x), (y, x - 2))
                       if 0 <= yy < h and 0 <= xx < w)
            row.append(PENCIL if edge or x < 3 or y < 3 or x >= w - 3 or y >= h - 3 else PAPER)
        rows.append(row)
    return rows


def painting(w, h):
    colours = {"sun": (250, 210, 60, 255), "hull": (150, 60, 40, 255),
               "mast": (90, 60, 40, 255), "sail": (250, 250, 245, 255)}
    rows = []
    for y in range(h):
        row = []
        for x in range(w):
            k = harbour_shapes(x / w, y / h)
            if k == "sky":
                t = y / h
                row.append((int(110 + 100 * t), int(170 + 60 * t), 240, 255))
            elif k == "sea":
                row.append((30, int(90 + 40 * math.sin(x * 0.05)), 150, 255))
            else:
                row.append(colours[k])
        rows.append(row)
    return rows


def blot(size):
    """An ink blot: a disc with a wavy rim; only its alpha counts where it is painted."""
    c = (size - 1) / 2.0
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            a = math.atan2(y - c, x - c)
            r = size * (0.42 + 0.05 * math.sin(5 * a) + 0.03 * math.sin(9 * a + 1.0))
            d = math.hypot(x - c, y - c)
            alpha = 255 if d <= r - 2 else (int(255 * (r - d) / 2) if d < r else 0)
            row.append((25, 25, 60, max(0, alpha)))
        rows.append(row)
    return rows


def soft_disc(size, colour):
    c = (size - 1) / 2.0
    r = size / 2.0 - 1
    return [[colour + (max(0, min(255, int(255 * (r - math.hypot(x - c, y - c))))),)
             for x in range(size)] for y in range(size)]


def ribbon(w, h):
    """The traced line: a dark blue band across the middle rows, fading to the edges."""
    rows = []
    for y in range(h):
        t = 1.0 - abs(y - (h - 1) / 2.0) / (h / 2.0)
        rows.append([(30, 60, 170, max(0, min(255, int(255 * t * 1.6))))] * w)
    return rows


def dotted_card(w, h, points):
    """A guide card: faint paper with dots along the polyline through the points (pixels)."""
    rows = [[(250, 246, 230, 90)] * w for _ in range(h)]
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        length = math.hypot(x1 - x0, y1 - y0)
        steps = int(length / 14)
        for i in range(steps + 1):
            px = x0 + (x1 - x0) * i / max(1, steps)
            py = y0 + (y1 - y0) * i / max(1, steps)
            for yy in range(int(py) - 4, int(py) + 5):
                for xx in range(int(px) - 4, int(px) + 5):
                    if 0 <= xx < w and 0 <= yy < h and math.hypot(xx - px, yy - py) <= 4:
                        rows[yy][xx] = (200, 120, 40, 255)
    return rows


BANDS = ((200, 40, 40), (40, 160, 60), (40, 80, 200))


def banded(w, h, coloured):
    rows = []
    for y in range(h):
        band = min(2, y * 3 // h)
        edge = y % (h // 3) < 3 or x_edge_rows(y, h)
        row = []
        for x in range(w):
            border = x < 3 or x >= w - 3 or edge
            if border:
                row.append(PENCIL)
            elif coloured:
                row.append(BANDS[band] + (255,))
            else:
                row.append(PAPER)
        rows.append(row)
    return rows


def x_edge_rows(y, h):
    return y >= h - 3


def pot(size, colour):
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            u, v = x / size, y / size
            body = 0.3 <= v <= 0.92 and abs(u - 0.5) <= 0.3 + 0.08 * math.sin(math.pi * (v - 0.3) / 0.62)
            rim = 0.22 <= v < 0.3 and abs(u - 0.5) <= 0.34
            paint = 0.3 <= v <= 0.42 and abs(u - 0.5) <= 0.3
            if paint:
                row.append(colour + (255,))
            elif rim:
                row.append((120, 110, 100, 255))
            elif body:
                row.append((170, 160, 150, 255))
            else:
                row.append(CLEAR)
        rows.append(row)
    return rows


def hall_item(size, kind):
    rows = [[(240, 232, 210, 255) if 4 <= x < size - 4 and 4 <= y < size - 4 else
             (110, 80, 50, 255) for x in range(size)] for y in range(size)]
    for y in range(8, size - 8):
        for x in range(8, size - 8):
            u, v = (x - 8) / (size - 16), (y - 8) / (size - 16)
            if kind == "ink" and (u - 0.5) ** 2 + (v - 0.55) ** 2 < 0.08 + 0.02 * math.sin(7 * u):
                rows[y][x] = (25, 25, 60, 255)
            elif kind == "trace" and abs(v - (0.5 + 0.3 * math.sin(u * 6.3))) < 0.06:
                rows[y][x] = (30, 60, 170, 255)
            elif kind == "colour":
                rows[y][x] = BANDS[min(2, int(v * 3))] + (255,)
    return rows


def padded(rows, w, h):
    """The picture in the top-left corner of a power-of-two texture of w by h."""
    out = [row + [CLEAR] * (w - len(row)) for row in rows]
    return out + [[CLEAR] * w for _ in range(h - len(out))]


def main():
    out = os.path.join(DATA, "ink")
    os.makedirs(out, exist_ok=True)
    # Textures are powers of two; the rooms show the drawn corner (ImageWidth, ImageHeight).
    write_png(os.path.join(out, "ink_from.png"), 1024, 512, padded(sketch(768, 448), 1024, 512))
    write_png(os.path.join(out, "ink_to.png"), 1024, 512, padded(painting(768, 448), 1024, 512))
    write_png(os.path.join(out, "ink_blot.png"), 128, 128, blot(128))
    write_png(os.path.join(DATA, "img", "circle.png"), 64, 64, soft_disc(64, (255, 255, 255)))
    write_png(os.path.join(out, "trace_line.png"), 32, 16, ribbon(32, 16))
    # The cards lie where layouts/demo_trace.lua and demo_trace_2.lua put their paths.
    write_png(os.path.join(out, "trace_card_1.png"), 1024, 128,
              padded(dotted_card(704, 96, [(44, 48), (352, 48), (660, 48)]), 1024, 128))
    write_png(os.path.join(out, "trace_card_2.png"), 1024, 512,
              padded(dotted_card(576, 352, [(32, 32), (288, 176), (544, 320)]), 1024, 512))
    write_png(os.path.join(out, "cb_from.png"), 512, 512, padded(banded(512, 384, False), 512, 512))
    write_png(os.path.join(out, "cb_to.png"), 512, 512, padded(banded(512, 384, True), 512, 512))
    for name, colour in zip(("red", "green", "blue"), BANDS):
        write_png(os.path.join(out, "cb_pot_%s.png" % name), 64, 64, pot(64, colour))
        write_png(os.path.join(out, "icon_cb_pot_%s_lg.png" % name), 64, 64,
                  soft_disc(64, colour))
    for name, kind in (("hall_inkblot", "ink"), ("hall_traceline", "trace"),
                       ("hall_colorblot", "colour")):
        write_png(os.path.join(out, name + ".png"), 64, 64, hall_item(64, kind))


if __name__ == "__main__":
    main()
