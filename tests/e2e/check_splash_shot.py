#!/usr/bin/env python3
"""Checks that a screenshot (an uncompressed TGA) shows the splash screen: the dark starry
sky at the top, the lit planet, and the dark line "Press any key to continue" across the
pale band at the bottom."""
import struct
import sys


def read_tga(path):
    data = open(path, "rb").read()
    id_len, cmap_type, image_type = data[0], data[1], data[2]
    cmap_len, cmap_entry = struct.unpack_from("<H", data, 5)[0], data[7]
    width, height, depth, desc = struct.unpack_from("<HHBB", data, 12)
    if image_type != 2 or depth not in (24, 32):
        raise SystemExit("unsupported TGA type %d depth %d" % (image_type, depth))
    offset = 18 + id_len + (cmap_len * ((cmap_entry + 7) // 8) if cmap_type else 0)
    step = depth // 8
    top_down = bool(desc & 0x20)

    def pixel(x, y):
        row = y if top_down else height - 1 - y
        i = offset + (row * width + x) * step
        b, g, r = data[i], data[i + 1], data[i + 2]
        return r, g, b

    return width, height, pixel


def main():
    width, height, pixel = read_tga(sys.argv[1])
    if (width, height) != (800, 600):
        raise SystemExit("screenshot is %dx%d" % (width, height))
    brightness = lambda p: sum(p) / 3
    sky = [pixel(x, y) for x in range(0, 300, 30) for y in range(0, 60, 20)]
    if sum(brightness(p) for p in sky) / len(sky) > 60:
        raise SystemExit("the sky is not dark")
    planet = pixel(500, 220)
    if not (planet[2] > planet[0] and planet[2] > 60):
        raise SystemExit("no blue planet where the splash has one: %r" % (planet,))
    band = [brightness(pixel(x, 592)) for x in range(0, 800, 8)]
    if min(band) < 150:
        raise SystemExit("the pale band at the bottom is missing")
    text_row = [brightness(pixel(x, y)) for x in range(200, 600) for y in range(568, 580)]
    dark = sum(1 for v in text_row if v < 110)
    if dark < 200:
        raise SystemExit("no text across the bottom band (%d dark pixels)" % dark)
    print("splash screenshot ok")


if __name__ == "__main__":
    main()
