#!/usr/bin/env python3
"""Draws the workshop's pictures into data/rooms/: the room behind the puzzle hall whose
benches run the action types (standard library only)."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_demo_images import write_png  # noqa: E402
from make_demo_room_images import shape, shade  # noqa: E402


def workshop_background(width, height, used):
    """Plank walls over a long workbench, drawn into the top `used` rows; a board of signal
    sockets along the top. The rest stays dark."""
    rows = []
    for y in range(height):
        if y >= used:
            rows.append([(20, 20, 30, 255)] * width)
            continue
        v = y / used
        row = []
        for x in range(width):
            if v < 0.1:
                px = (48, 40, 36)
                if abs(((x - 28) % 60) - 24) < 16 and 0.02 < v < 0.085:
                    px = (28, 24, 22)
            elif v < 0.7:
                plank = (x // 96) % 2
                grain = 6 * math.sin(x * 0.05 + y * 0.31)
                base = 110 if plank else 98
                px = (int(base + grain), int(base * 0.7 + grain), int(base * 0.45))
                if x % 96 < 2:
                    px = (60, 42, 28)
            elif v < 0.74:
                px = (140, 96, 56)
            else:
                px = (int(90 - 30 * (v - 0.74)), 64, 44)
            row.append(px + (255,))
        rows.append(row)
    return rows


def signal(u, v):
    return (u - 0.5) ** 2 + (v - 0.5) ** 2 < 0.2


def signal_fill(u, v):
    d = math.hypot(u - 0.5, v - 0.42)
    g = max(0.0, 1.0 - 2.2 * d)
    return (int(70 + 150 * g), int(200 + 55 * g), int(80 + 120 * g), 255)


def plate(u, v):
    return 0.08 < u < 0.92 and 0.08 < v < 0.92


def plate_fill(colour):
    def fill(u, v):
        stripe = int((u + v) * 6) % 2
        return shade(tuple(int(c * (1.0 if stripe else 0.85)) for c in colour), v)
    return fill


def ball(u, v):
    return (u - 0.5) ** 2 + (v - 0.5) ** 2 < 0.18


def ball_fill(u, v):
    d = math.hypot(u - 0.4, v - 0.38)
    g = max(0.0, 1.0 - 1.8 * d)
    return (int(60 + 120 * g), int(90 + 120 * g), int(200 + 55 * g), 255)


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "rooms")
    write_png(os.path.join(root, "workshop_bg.png"), 1024, 1024, workshop_background(1024, 1024, 768))
    # The lamp fills the top left 48 x 48 of a power-of-two picture; the room shows that part.
    lamp = shape(48, 48, signal, signal_fill)
    write_png(os.path.join(root, "ws_signal.png"), 64, 64,
              [row + [(0, 0, 0, 0)] * 16 for row in lamp] + [[(0, 0, 0, 0)] * 64] * 16)
    write_png(os.path.join(root, "ws_ball.png"), 64, 64, shape(64, 64, ball, ball_fill))
    for name, colour in (("ws_box", (200, 150, 60)), ("ws_flag", (210, 60, 60)),
                         ("ws_rag", (150, 150, 170)), ("ws_hatch", (90, 160, 90)),
                         ("ws_cart", (180, 90, 200)), ("ws_hook", (120, 120, 120)),
                         ("ws_weight", (40, 60, 150))):
        write_png(os.path.join(root, name + ".png"), 64, 64, shape(64, 64, plate, plate_fill(colour)))


if __name__ == "__main__":
    main()
