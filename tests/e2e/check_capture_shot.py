#!/usr/bin/env python3
"""Checks that a screenshot (an uncompressed TGA) of the options' controls page shows a binding
being captured: the highlighted row of the binding list reads "Press the wanted key/button" in
its second column, a white line far wider than any key's name."""
import sys

from check_splash_shot import read_tga

LIST_TOP, LIST_BOTTOM = 403, 518        # the rows below the list's header
ACTION_COLUMN = range(84, 366)
CONTROL_COLUMN = range(370, 668)
WAITING_TEXT_WIDTH = 160                # the waiting text is about 200 pixels, "Mouse Button 1" 110


def main():
    width, height, pixel = read_tga(sys.argv[1])
    if (width, height) != (800, 600):
        raise SystemExit("screenshot is %dx%d" % (width, height))
    highlight = lambda p: p[2] > 200 and p[0] < 40 and p[1] < 40
    rows = [y for y in range(LIST_TOP, LIST_BOTTOM)
            if sum(1 for x in ACTION_COLUMN if highlight(pixel(x, y))) > len(ACTION_COLUMN) // 2]
    if not rows:
        raise SystemExit("no row of the binding list is highlighted")
    white = [x for x in CONTROL_COLUMN for y in range(rows[0], rows[-1] + 1) if min(pixel(x, y)[:3]) > 200]
    extent = max(white) - min(white) if white else 0
    if extent < WAITING_TEXT_WIDTH:
        raise SystemExit("the highlighted row shows a binding, not the capture (text %d pixels wide)" % extent)
    print("capture screenshot ok")


if __name__ == "__main__":
    main()
