"""Pixels of the scenario runner's screenshots, for the check scripts: the PNG files it
writes (8-bit RGB or RGBA, filtered rows), a rectangle of the 1024 x 768 game area as a flat
list of RGB values, and the mean difference of two such lists."""
import struct
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    assert depth == 8 and colour in (2, 6), path
    bpp = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, bpp, rows


def region(path, left, top, right, bottom):
    """A rectangle of the 1024 x 768 game area, scaled to the shot's size."""
    width, height, bpp, rows = read_png(path)
    sx, sy = width / 1024.0, height / 768.0
    out = []
    for y in range(int(top * sy), int(bottom * sy)):
        row = rows[y]
        for x in range(int(left * sx), int(right * sx)):
            out.extend(row[x * bpp:x * bpp + 3])
    return out


def distance(a, b):
    return sum(abs(p - q) for p, q in zip(a, b)) / len(a)
