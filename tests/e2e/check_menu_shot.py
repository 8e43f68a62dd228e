#!/usr/bin/env python3
"""Checks that a screenshot (an uncompressed TGA) shows the title menu: a picture that is not
black, not the splash, and the four button captions in the dark panel at the lower left, one
in each of the buttons' rows (the other screens' text lies elsewhere), with no play HUD."""
import sys

from check_splash_shot import read_tga


def main():
    width, height, pixel = read_tga(sys.argv[1])
    if (width, height) != (800, 600):
        raise SystemExit("screenshot is %dx%d" % (width, height))
    brightness = lambda p: sum(p) / 3
    samples = [brightness(pixel(x, y)) for x in range(0, 800, 16) for y in range(0, 600, 16)]
    if max(samples) < 20:
        raise SystemExit("the screen is black")
    # The splash's pale band is gone: the menu's background is dark at the bottom.
    band = [brightness(pixel(x, 592)) for x in range(0, 800, 8)]
    if min(band) > 150:
        raise SystemExit("still the splash screen")
    # START NEW GAME, CONTINUE GAME, OPTIONS and QUIT GAME: light blue or white captions, each
    # in its own row of the dark panel (the load screen's pale list covers the panel's top).
    caption = lambda p: p[1] > 120 and p[2] > 150
    rows = [sum(1 for x in range(70, 330) for y in range(top, top + 35) if caption(pixel(x, y)))
            for top in (400, 440, 480, 520)]
    dark = [sum(1 for x in range(70, 330) for y in range(top, top + 35) if brightness(pixel(x, y)) < 60)
            for top in (400, 440, 480, 520)]
    # Captions in the 12-pixel "Big" font light about 230 (OPTIONS) to 440 pixels; none, 0.
    if min(rows) < 120:
        raise SystemExit("not four button captions in the panel (caption pixels per row %s)" % rows)
    if min(dark) < 260 * 35 // 2:
        raise SystemExit("the panel behind the captions is not dark (dark pixels per row %s)" % dark)
    cross = sum(1 for x in range(6, 36) for y in range(546, 580)
                if pixel(x, y)[0] > 150 and pixel(x, y)[1] < 100)
    if cross >= 50:
        raise SystemExit("the play HUD is drawn")
    print("menu screenshot ok")


if __name__ == "__main__":
    main()
