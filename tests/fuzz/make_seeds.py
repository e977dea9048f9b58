#!/usr/bin/env python3
"""Writes small seed files for the BMP and cursor fuzzers: make_seeds.py OUTDIR."""
import os
import struct
import sys


def rows(width, height, bpp, top_down=False):
    out = b""
    order = range(height) if top_down else reversed(range(height))
    for y in order:
        bits = [(x * 3 + y * 5) % (1 << min(bpp, 8)) for x in range(width)]
        if bpp < 8:
            acc, n, row = 0, 0, b""
            for v in bits:
                acc, n = (acc << bpp) | v, n + bpp
                if n == 8:
                    row, acc, n = row + bytes([acc]), 0, 0
            if n:
                row += bytes([acc << (8 - n)])
        else:
            row = b"".join(bytes([v, v ^ 0x5A, v ^ 0xA5, 0x80][: bpp // 8]) for v in bits)
        out += row + b"\0" * (-len(row) % 4)
    return out


def info(width, height, bpp, comp=0, size=40, colours=0, masks=b"", image=0):
    if size == 12:
        return struct.pack("<IHHHH", 12, width, height, 1, bpp)
    head = struct.pack("<IiiHHIIiiII", size, width, height, 1, bpp, comp, image, 2835, 2835, colours, 0)
    if size > 40:
        return head + masks.ljust(size - 40, b"\0")
    return head + masks


def palette(n, triple=False):
    return b"".join(bytes([i * 37 % 256, i * 71 % 256, i * 13 % 256] + ([] if triple else [0])) for i in range(n))


def bmp(dib_head, table, bits):
    off = 14 + len(dib_head) + len(table)
    return b"BM" + struct.pack("<IHHI", off + len(bits), 0, 0, off) + dib_head + table + bits


def seeds():
    w, h = 7, 5
    for bpp in (1, 4, 8):
        yield f"p{bpp}.bmp", bmp(info(w, h, bpp), palette(1 << bpp), rows(w, h, bpp))
        yield f"p{bpp}td.bmp", bmp(info(w, -h, bpp, colours=2), palette(2), rows(w, h, bpp, True))
    yield "core8.bmp", bmp(info(w, h, 8, size=12), palette(256, True), rows(w, h, 8))
    yield "rgb16.bmp", bmp(info(w, h, 16), b"", rows(w, h, 16))
    m565 = struct.pack("<III", 0xF800, 0x07E0, 0x001F)
    yield "bf16.bmp", bmp(info(w, h, 16, 3, masks=m565), b"", rows(w, h, 16))
    yield "v5bf16.bmp", bmp(info(w, h, 16, 3, size=124, masks=m565), b"", rows(w, h, 16))
    yield "rgb24.bmp", bmp(info(w, h, 24), b"", rows(w, h, 24))
    yield "rgb32.bmp", bmp(info(w, h, 32, size=108), b"", rows(w, h, 32))
    rle8 = bytes([3, 1, 0, 3, 4, 5, 6, 0, 0, 0, 0, 2, 1, 1, 2, 9, 0, 0, 7, 2, 0, 1])
    yield "rle8.bmp", bmp(info(w, h, 8, 1, image=len(rle8)), palette(256), rle8)
    rle4 = bytes([3, 0x12, 0, 3, 0x45, 0x60, 0, 0, 0, 2, 1, 1, 2, 0x9A, 0, 0, 7, 0x21, 0, 1])
    yield "rle4.bmp", bmp(info(w, h, 4, 2, image=len(rle4)), palette(16), rle4)
    yield "dib8.dib", info(w, h, 8) + palette(256) + rows(w, h, 8)
    # Two bytes of RLE that would fill 64 Mpixel: refused, larger than 8192 a side.
    yield "hostile_rle_huge.bmp", bmp(info(16384, 4096, 8, 1, image=2), palette(256), bytes([0, 1]))
    # A 32 x 32 monochrome cursor and a two-image icon.
    mono = info(32, 64, 1) + palette(2) + rows(32, 32, 1) + rows(32, 32, 1)
    yield "arrow.cur", struct.pack("<HHH", 0, 2, 1) + struct.pack("<BBBBHHII", 32, 32, 2, 0, 4, 5, len(mono), 22) + mono
    small = info(16, 32, 4) + palette(16) + rows(16, 16, 4) + rows(16, 16, 1)
    big = info(32, 64, 32) + rows(32, 32, 32) + rows(32, 32, 1)
    head = struct.pack("<HHH", 0, 1, 2)
    head += struct.pack("<BBBBHHII", 16, 16, 16, 0, 1, 4, len(small), 38)
    head += struct.pack("<BBBBHHII", 32, 32, 0, 0, 1, 32, len(big), 38 + len(small))
    yield "two.ico", head + small + big


os.makedirs(sys.argv[1], exist_ok=True)
for name, data in seeds():
    with open(os.path.join(sys.argv[1], name), "wb") as f:
        f.write(data)
