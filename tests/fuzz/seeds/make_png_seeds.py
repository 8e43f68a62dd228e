#!/usr/bin/env python3
"""Writes the fuzz_png seed files: small valid PNGs of each colour type and several depths.

The seeds give the fuzzer a start inside every branch of the reader (palette with and without
transparency, grey below 8 bits, 16-bit channels, an interlaced image) instead of having to
find the signature and chunk checksums first. Run from anywhere; the files are committed, so
this only needs running again when the set changes:
    python3 tests/fuzz/seeds/make_png_seeds.py
"""
import os
import struct
import zlib

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fuzz_png")

GREY, RGB, PALETTE, GREY_ALPHA, RGBA = 0, 2, 3, 4, 6
CHANNELS = {GREY: 1, RGB: 3, PALETTE: 1, GREY_ALPHA: 2, RGBA: 4}

# Adam7 passes: (x start, y start, x step, y step).
ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def pack_row(samples, depth):
    """Samples of one row (already flattened over channels) packed at `depth` bits each."""
    if depth == 8:
        return bytes(samples)
    if depth == 16:
        return b"".join(struct.pack(">H", s) for s in samples)
    out, bits, filled = bytearray(), 0, 0
    for s in samples:
        bits = (bits << depth) | s
        filled += depth
        if filled == 8:
            out.append(bits)
            bits, filled = 0, 0
    if filled:
        out.append(bits << (8 - filled))
    return bytes(out)


def sample(x, y, c, depth):
    """A pattern that differs per pixel and channel and stays inside the depth's range."""
    top = (1 << depth) - 1
    return (x * 37 + y * 11 + c * 73) % (top + 1) if depth < 16 else (x * 9001 + y * 313 + c * 4099) % 65536


def scanlines(width, height, colour, depth, interlaced):
    channels = CHANNELS[colour]

    def rows(xs, ys):
        data = b""
        for y in ys:
            flat = [sample(x, y, c, depth) for x in xs for c in range(channels)]
            data += b"\x00" + pack_row(flat, depth)  # filter type 0
        return data

    if not interlaced:
        return rows(range(width), range(height))
    data = b""
    for x0, y0, dx, dy in ADAM7:
        xs, ys = range(x0, width, dx), range(y0, height, dy)
        if len(xs) and len(ys):
            data += rows(xs, ys)
    return data


def png(width, height, colour, depth, interlaced=False, palette=0, transparency=None):
    ihdr = struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, 1 if interlaced else 0)
    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr)
    if palette:
        out += chunk(b"PLTE", bytes((i * 40 + c * 90) % 256 for i in range(palette) for c in range(3)))
    if transparency is not None:
        out += chunk(b"tRNS", transparency)
    out += chunk(b"IDAT", zlib.compress(scanlines(width, height, colour, depth, interlaced), 9))
    return out + chunk(b"IEND", b"")


SEEDS = {
    "grey1.png": png(9, 3, GREY, 1),
    "grey4_trns.png": png(5, 4, GREY, 4, transparency=struct.pack(">H", 3)),
    "grey8.png": png(4, 4, GREY, 8),
    "grey16.png": png(3, 2, GREY, 16),
    "grey_alpha8.png": png(4, 3, GREY_ALPHA, 8),
    "rgb8.png": png(4, 4, RGB, 8),
    "rgb8_trns.png": png(3, 3, RGB, 8, transparency=struct.pack(">HHH", 0, 11, 73)),
    "rgb16.png": png(2, 2, RGB, 16),
    "rgb8_interlaced.png": png(9, 9, RGB, 8, interlaced=True),
    "rgba8.png": png(4, 4, RGBA, 8),
    "palette1.png": png(10, 2, PALETTE, 1, palette=2),
    "palette2_trns.png": png(6, 3, PALETTE, 2, palette=4, transparency=bytes([0, 128, 255])),
    "palette8.png": png(4, 4, PALETTE, 8, palette=256),
}

if __name__ == "__main__":
    os.makedirs(HERE, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(data)
    print(f"wrote {len(SEEDS)} seeds to {HERE}")
