#!/usr/bin/env python3
"""Draws the second demo room's pictures (power-of-two sizes) into data/rooms/: a lighthouse
evening behind a quay, and the door shared by both rooms (standard library only)."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_demo_images import write_png  # noqa: E402
from make_demo_room_images import shape, shade  # noqa: E402


def background(width, height, used):
    """Sky fading to the sea, a quay at the bottom and a striped lighthouse with its beam,
    drawn into the top `used` rows (the room's height); the rest of the picture stays dark."""
    rows = []
    for y in range(height):
        if y >= used:
            rows.append([(20, 20, 30, 255)] * width)
            continue
        v = y / used
        row = []
        for x in range(width):
            u = x / width
            if v < 0.62:
                t = v / 0.62
                px = (int(40 + 170 * t), int(40 + 90 * t), int(90 + 40 * t))
            elif v < 0.72:
                wave = 0.5 + 0.5 * math.sin(u * 60.0 + v * 40.0)
                px = (20, int(60 + 20 * wave), int(110 + 30 * wave))
            else:
                px = (90, 80, 70) if (x // 64 + y // 32) % 2 else (100, 88, 76)
            tower = abs(u - 0.72) < 0.05 - 0.03 * (0.62 - v) and 0.2 < v < 0.62
            if tower:
                px = (230, 230, 225) if int(v * 20) % 2 else (190, 40, 40)
            lamp = (u - 0.72) ** 2 + ((v - 0.18) * 1.3) ** 2 < 0.0012
            if lamp:
                px = (255, 240, 150)
            beam = v < 0.2 and 0.3 < u < 0.72 and abs((v - 0.18) - (u - 0.72) * 0.12) < 0.02
            if beam:
                px = tuple(min(255, c + 60) for c in px)
            row.append(px + (255,))
        rows.append(row)
    return rows


def door(u, v):
    arch = (u - 0.5) ** 2 + ((v - 0.25) * 1.2) ** 2 < 0.16
    return 0.1 < u < 0.9 and (v > 0.25 or arch) and v < 0.98


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "rooms")
    os.makedirs(root, exist_ok=True)
    # The room is 1024 x 768; the picture keeps a power-of-two size and the room shows its top.
    write_png(os.path.join(root, "room2_bg.png"), 1024, 1024, background(1024, 1024, 768))
    write_png(os.path.join(root, "door.png"), 64, 128,
              shape(64, 128, door, lambda u, v: shade((120, 70, 40), v)))


if __name__ == "__main__":
    main()
