#!/usr/bin/env python3
"""Draws the pictures (power-of-two sizes) of the second room's quay props into data/rooms/:
the logs under the fire, the harbour master's logbook and the iron gate that the lock wheel
opens (standard library only)."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_demo_images import write_png  # noqa: E402
from make_demo_room_images import shade, shape  # noqa: E402


def logs(u, v):
    # Two crossed logs lying on the quay.
    a = abs((v - 0.6) - 0.35 * (u - 0.5)) < 0.14 and 0.05 < u < 0.95
    b = abs((v - 0.6) + 0.35 * (u - 0.5)) < 0.14 and 0.05 < u < 0.95
    return (a or b) and v > 0.25


def logs_fill(u, v):
    return shade((120, 75, 40), v)


def logbook(u, v):
    return 0.1 < u < 0.9 and 0.15 < v < 0.9


def logbook_fill(u, v):
    if 0.46 < u < 0.54:
        return (70, 40, 20, 255)  # the spine between the two pages
    if 0.18 < u < 0.82 and 0.22 < v < 0.83:
        # Pages with ruled lines.
        return (120, 120, 140, 255) if int(v * 24) % 3 == 0 else (235, 225, 200, 255)
    return shade((130, 40, 40), v)


def gate(u, v):
    return 0.04 < u < 0.96 and 0.03 < v < 0.99


def gate_fill(u, v):
    arch = v < 0.3 and math.hypot(u - 0.5, (v - 0.3) * 0.5) > 0.47
    if arch:
        return (0, 0, 0, 0)
    bar = abs(((u - 0.04) * 5.0) % 1.0 - 0.5) > 0.32
    rail = abs(v - 0.35) < 0.03 or abs(v - 0.8) < 0.03
    if bar or rail:
        return shade((70, 75, 85), v)
    return (25, 30, 45, 255)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "data", "rooms")
    os.makedirs(root, exist_ok=True)
    pictures = [
        ("firewood", 128, 64, logs, logs_fill),
        ("logbook", 64, 64, logbook, logbook_fill),
        ("iron_gate", 128, 256, gate, gate_fill),
    ]
    for name, w, h, inside, fill in pictures:
        write_png(os.path.join(root, name + ".png"), w, h, shape(w, h, inside, fill))


if __name__ == "__main__":
    main()
