#!/usr/bin/env python3
"""Checks that a screenshot (an uncompressed TGA) shows the load screen listing one savegame:
the list's deep blue face (0xFF0E2440) over most of the screen, its header row, and the first row's name column
("Saved Name", from x 480) carrying light text, as the quick save does; the second row is
empty."""
import sys

from check_splash_shot import read_tga


def main():
    width, height, pixel = read_tga(sys.argv[1])
    if (width, height) != (800, 600):
        raise SystemExit("screenshot is %dx%d" % (width, height))
    face = sum(1 for x in range(60, 740, 4) for y in range(110, 478, 4)
               if pixel(x, y)[0] < 30 and 25 < pixel(x, y)[1] < 50 and 50 < pixel(x, y)[2] < 80)
    if face < 10000:
        raise SystemExit("no save list on the screen (%d samples of the list's face)" % face)
    light = lambda y0: sum(1 for x in range(480, 740) for y in range(y0, y0 + 18)
                           if pixel(x, y)[0] >= 160 and pixel(x, y)[1] >= 200)
    first, second = light(84), light(104)
    if first < 100:
        raise SystemExit("the list's first row has no name (%d light pixels)" % first)
    if second > 20:
        raise SystemExit("the list has a second row (%d light pixels)" % second)
    print("load screenshot ok")


if __name__ == "__main__":
    main()
