#!/usr/bin/env python3
"""Writes game/cuc_icon.cpp: the program's window icon (resource 104), a 32 x 32 png of a
caravan lantern, as bytes the program adds to its module at start-up."""
import struct
import zlib
from pathlib import Path

SIZE = 32


def pixel(x, y):
    cx = 15.5
    # Handle ring on top, glass body, dark cap and base.
    if 2 <= y <= 6 and 11 <= x <= 20:
        ring = abs(((x - cx) ** 2 + (y - 6) ** 2) ** 0.5 - 4.0) < 1.2
        return (60, 40, 20, 255) if ring else (0, 0, 0, 0)
    if 7 <= y <= 9 and 9 <= x <= 22:
        return (70, 45, 25, 255)
    if 10 <= y <= 25 and 8 <= x <= 23:
        if x in (8, 23) or x in (15, 16):
            return (70, 45, 25, 255)
        glow = max(0.0, 1.0 - (((x - cx) ** 2 + (y - 17) ** 2) ** 0.5) / 10.0)
        return (255, int(170 + 80 * glow), int(40 + 120 * glow), 255)
    if 26 <= y <= 29 and 7 <= x <= 24:
        return (70, 45, 25, 255)
    return (0, 0, 0, 0)


def png_bytes():
    rows = b"".join(b"\x00" + bytes(c for x in range(SIZE) for c in pixel(x, y))
                    for y in range(SIZE))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def main():
    data = png_bytes()
    lines = []
    for i in range(0, len(data), 16):
        lines.append("    " + ", ".join("0x%02X" % b for b in data[i:i + 16]) + ",")
    out = Path(__file__).resolve().parent.parent / "game" / "cuc_icon.cpp"
    out.write_text(
        "// Made by tools/make_program_icon.py: the window icon, a png of a caravan lantern.\n"
        "#include \"game/cuc_icon.h\"\n\n"
        "const uint8_t kCucIconPng[] = {\n" + "\n".join(lines) + "\n};\n"
        "const size_t kCucIconPngSize = sizeof(kCucIconPng);\n")


if __name__ == "__main__":
    main()
