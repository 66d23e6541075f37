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


if __name__ == "__main__":
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
    write_png(os.path.join(root, "gfx", "logo.png"), 128, 128, lantern())
