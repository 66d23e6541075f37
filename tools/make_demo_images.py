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
    edges, a plain parchment centre."""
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
                line.append((235, 220, 180, 230))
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


if __name__ == "__main__":
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
    write_png(os.path.join(root, "gfx", "logo.png"), 128, 128, lantern())
    write_png(os.path.join(root, "ui_img", "lantern_strip.png"), 256, 64, lantern_strip())
    for i, name in enumerate(PIECES):
        write_png(os.path.join(root, "ui_img", "frame_%s.png" % name), 16, 16,
                  frame_piece(i % 3, i // 3))
    write_png(os.path.join(root, "ui_img", "border_left.png"), 256, 256, border_bar(256, 256, False))
    write_png(os.path.join(root, "ui_img", "border_right.png"), 256, 256, border_bar(256, 256, True))
