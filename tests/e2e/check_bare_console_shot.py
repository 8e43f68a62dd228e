#!/usr/bin/env python3
"""Checks that a picture of the window (an uncompressed TGA that grab_window.py took) shows the
window's own painting of the console, as the program paints it while no renderer runs: a black
client with white text only, the console's newest lines in the rows at the bottom and the line
being typed in its row, and nothing of a picture a renderer drew."""
import sys

from check_splash_shot import read_tga

NEWEST_ROW = range(570, 584)
INPUT_ROW = range(465, 479)


def main():
    width, height, pixel = read_tga(sys.argv[1])
    if (width, height) != (800, 600):
        raise SystemExit("the window is %dx%d" % (width, height))
    samples = [pixel(x, y) for x in range(0, 800, 2) for y in range(0, 600, 2)]
    coloured = sum(1 for p in samples if max(p) - min(p) > 40)
    grey = sum(1 for p in samples if max(p) - min(p) <= 40 and 40 < sum(p) / 3 < 200)
    if coloured or grey > len(samples) // 200:
        raise SystemExit("not the bare window's painting: %d coloured and %d grey samples" % (coloured, grey))
    white = lambda rows: sum(1 for x in range(0, 800) for y in rows if min(pixel(x, y)) > 200)
    if white(NEWEST_ROW) < 20:
        raise SystemExit("no console line in the newest row")
    if white(INPUT_ROW) < 5:
        raise SystemExit("no typed line in its row")
    print("bare console ok")


if __name__ == "__main__":
    main()
