#!/usr/bin/env python3
"""Draws the puzzle hall's music-notes pictures into data/musicnotes/ and writes the five
line tones into data/sounds/ (note_1 to note_5, a rising scale)."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_demo_images import write_png  # noqa: E402
from make_demo_sounds import tone, write_wav  # noqa: E402

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
CLEAR = (0, 0, 0, 0)


def disc(size, fill, rim):
    c = (size - 1) / 2.0
    r = size / 2.0 - 1
    return [[(rim if math.hypot(x - c, y - c) > r - 3 else fill)
             if math.hypot(x - c, y - c) <= r else CLEAR for x in range(size)] for y in range(size)]


def box(w, h, fill, edge, border=2):
    return [[edge if x < border or y < border or x >= w - border or y >= h - border else fill
             for x in range(w)] for y in range(h)]


def play_button(size):
    rows = disc(size, (60, 120, 70, 255), (30, 60, 35, 255))
    for y in range(size):
        for x in range(size):
            # A right-pointing triangle in the middle.
            if size * 0.35 <= x <= size * 0.7 and abs(y - size / 2) <= (size * 0.7 - x) * 0.8:
                rows[y][x] = (240, 240, 230, 255)
    return rows


def main():
    out = os.path.join(DATA, "musicnotes")
    os.makedirs(out, exist_ok=True)
    # The board (shown at 700 x 400) and its lines (600 x 8) in power-of-two textures at least
    # as large, their edges drawn so that they are as wide on screen as they are here.
    write_png(os.path.join(out, "staff_line.png"), 1024, 8, box(1024, 8, (40, 30, 20, 255),
                                                                 (20, 15, 10, 255), 1))
    write_png(os.path.join(out, "note.png"), 32, 32, disc(32, (30, 40, 110, 255),
                                                          (10, 15, 50, 255)))
    # The pictures a note shows while it sounds, by the verdict on its line.
    for verdict, fill, rim in (("correct", (40, 150, 60, 255), (15, 70, 25, 255)),
                               ("close", (220, 160, 30, 255), (110, 75, 10, 255)),
                               ("wrong", (190, 40, 40, 255), (90, 15, 15, 255))):
        write_png(os.path.join(out, "note_%s.png" % verdict), 32, 32, disc(32, fill, rim))
    write_png(os.path.join(out, "play.png"), 64, 64, play_button(64))
    write_png(os.path.join(out, "staff_board.png"), 1024, 512,
              box(1024, 512, (235, 225, 200, 255), (120, 90, 60, 255), 6))
    hall = box(64, 64, (235, 225, 200, 255), (120, 90, 60, 255), 3)
    for y in (16, 26, 36, 46):
        for x in range(6, 58):
            hall[y][x] = (40, 30, 20, 255)
    for cx, cy in ((20, 26), (34, 36), (48, 16)):
        for y in range(64):
            for x in range(64):
                if math.hypot(x - cx, y - cy) <= 5:
                    hall[y][x] = (30, 40, 110, 255)
    write_png(os.path.join(out, "hall_musicnotes.png"), 64, 64, hall)
    # A rising scale, one tone per line from the top.
    for i, freq in enumerate((784, 659, 523, 440, 392), start=1):
        write_wav(os.path.join(DATA, "sounds", "note_%d.wav" % i), tone(freq, 0.35, 0.9, 3.0))


if __name__ == "__main__":
    main()
