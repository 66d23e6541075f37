#!/usr/bin/env python3
"""Draws the pictures of the demo screen's workshop page and its lamp clip (a small
uncompressed AVI) into data/ui_img/."""
import math
import os
import struct

from make_demo_images import button, spark, write_png


def flat(width, height, colour):
    return [[colour] * width for _ in range(height)]


def gradient(width, height, top, bottom):
    rows = []
    for y in range(height):
        t = y / (height - 1.0)
        rows.append([tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(4))] * width)
    return rows


def disc(size, colour, ring=False):
    """A soft disc (or a ring one fifth of the radius thick), transparent outside."""
    rows = []
    c = (size - 1) / 2.0
    for y in range(size):
        line = []
        for x in range(size):
            d = math.hypot(x - c, y - c) / c
            if ring:
                a = max(0.0, 1.0 - abs(d - 0.8) / 0.2)
            else:
                a = max(0.0, min(1.0, (1.0 - d) * 4.0))
            line.append(colour[:3] + (int(colour[3] * a),))
        rows.append(line)
    return rows


def drop_arrow(size):
    """The drop-down's button: a dark box with a light arrow pointing down."""
    rows = button(size, size, (96, 72, 40), (60, 42, 22), (232, 190, 110))
    for y in range(size // 3, size * 2 // 3):
        half = (size * 2 // 3 - y) * 0.9
        for x in range(size):
            if abs(x + 0.5 - size / 2.0) < half:
                rows[y][x] = (250, 220, 150, 255)
    return rows


def lamp_frame(frame, width, height):
    """One frame of the workshop lamp's clip: a flame that flickers over a dark wall."""
    flicker = (0.85, 1.0, 0.7, 0.95)[frame % 4]
    rows = []
    cx, cy = width / 2.0, height * 0.55
    for y in range(height):
        line = []
        for x in range(width):
            dx = (x + 0.5 - cx) / (width * 0.18)
            dy = (y + 0.5 - cy) / (height * 0.32 * flicker)
            flame = max(0.0, 1.0 - math.hypot(dx, dy if dy > 0 else dy * 0.6))
            glow = max(0.0, 1.0 - math.hypot(x + 0.5 - cx, y + 0.5 - cy) / (width * 0.6)) * flicker
            r = min(255, int(40 + 200 * glow + 255 * flame))
            g = min(255, int(28 + 120 * glow + 210 * flame))
            b = min(255, int(30 + 40 * glow + 90 * flame * flame))
            line.append((r, g, b))
        rows.append(line)
    return rows


def write_avi(path, width, height, frames, fps):
    """Uncompressed 24-bit bottom-up frames with an index."""
    stride = (width * 3 + 3) & ~3
    frame_bytes = stride * height

    def chunk(tag, body):
        return tag + struct.pack("<I", len(body)) + body + (b"\0" if len(body) & 1 else b"")

    def lst(kind, body):
        return chunk(b"LIST", kind + body)

    avih = struct.pack("<10I4I", 1000000 // fps, 0, 0, 0x10, len(frames), 0, 1, frame_bytes,
                       width, height, 0, 0, 0, 0)
    strh = (b"vids" + struct.pack("<IIHHIIIIIIIIHHHH", 0, 0, 0, 0, 0, 1, fps, 0, len(frames),
                                  frame_bytes, 0xFFFFFFFF, 0, 0, 0, width, height))
    strf = struct.pack("<IiiHHII4I", 40, width, height, 1, 24, 0, frame_bytes, 0, 0, 0, 0)
    hdrl = chunk(b"avih", avih) + lst(b"strl", chunk(b"strh", strh) + chunk(b"strf", strf))
    movi = b""
    idx = b""
    offset = 4
    for rows in frames:
        data = bytearray(frame_bytes)
        for row in range(height):
            y = height - 1 - row
            for x, (r, g, b) in enumerate(rows[y]):
                at = row * stride + x * 3
                data[at:at + 3] = bytes((b, g, r))
        piece = chunk(b"00db", bytes(data))
        idx += b"00db" + struct.pack("<III", 0x10, offset, frame_bytes)
        offset += len(piece)
        movi += piece
    body = b"AVI " + lst(b"hdrl", hdrl) + lst(b"movi", movi) + chunk(b"idx1", idx)
    with open(path, "wb") as f:
        f.write(chunk(b"RIFF", body))


if __name__ == "__main__":
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "ui_img")
    # The ledger graph: an amber fill, a light line of dots, thin columns and ring marks.
    write_png(os.path.join(out, "chart_fill.png"), 16, 64,
              gradient(16, 64, (240, 180, 80, 220), (120, 60, 20, 90)))
    write_png(os.path.join(out, "chart_dot.png"), 8, 8, disc(8, (255, 255, 255, 255)))
    write_png(os.path.join(out, "chart_column.png"), 4, 4, flat(4, 4, (255, 255, 255, 255)))
    write_png(os.path.join(out, "chart_mark.png"), 16, 16, disc(16, (255, 255, 255, 255), True))
    # The road map's segments.
    write_png(os.path.join(out, "road.png"), 8, 8, flat(8, 8, (255, 255, 255, 255)))
    # The almanac: day cells of even and odd months, the weekday cells and today's ring.
    write_png(os.path.join(out, "almanac_even.png"), 32, 32,
              button(32, 32, (238, 222, 186), (214, 190, 140), (150, 110, 60)))
    write_png(os.path.join(out, "almanac_odd.png"), 32, 32,
              button(32, 32, (190, 214, 226), (150, 184, 204), (70, 100, 130)))
    write_png(os.path.join(out, "almanac_head.png"), 32, 32,
              button(32, 32, (96, 72, 40), (60, 42, 22), (232, 190, 110)))
    write_png(os.path.join(out, "almanac_today.png"), 32, 32, disc(32, (200, 40, 30, 255), True))
    # The drop-down's button and its open list.
    write_png(os.path.join(out, "drop_button.png"), 32, 32, drop_arrow(32))
    write_png(os.path.join(out, "drop_list.png"), 16, 16, flat(16, 16, (244, 232, 204, 245)))
    # The flex effect's halo round the lamp.
    write_png(os.path.join(out, "halo.png"), 64, 64, spark(64))
    write_avi(os.path.join(out, "lamp.avi"), 80, 60, [lamp_frame(f, 80, 60) for f in range(4)], 8)
