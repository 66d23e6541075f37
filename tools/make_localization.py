#!/usr/bin/env python3
"""Turns each data/localization/<language>.txt list ("KEY<tab>text" lines, '#' comments)
into the binary table <language>.bin the game loads: the magic bytes "bcol", then per entry
the key and the text, each as a 32-bit little-endian count of UTF-16 units and the units."""
import glob
import os
import struct

MAX_UNITS = 1023


def units(text):
    data = text.encode("utf-16-le")
    count = len(data) // 2
    if count > MAX_UNITS:
        raise ValueError("text longer than %d units: %r" % (MAX_UNITS, text[:40]))
    return struct.pack("<I", count) + data


def build(source):
    """The bytes of the table the list at source makes."""
    out = bytearray(struct.pack("<I", 0x6C6F6362))
    with open(source, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            key, _, text = line.partition("\t")
            out += units(key) + units(text)
    return bytes(out)


def convert(source, target):
    out = build(source)
    with open(target, "wb") as f:
        f.write(out)


if __name__ == "__main__":
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "localization")
    for source in sorted(glob.glob(os.path.join(root, "*.txt"))):
        convert(source, source[:-4] + ".bin")
