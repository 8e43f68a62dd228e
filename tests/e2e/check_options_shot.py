#!/usr/bin/env python3
"""Checks that a screenshot (an uncompressed TGA) shows the in-game options screen: the light
captions of the tabs Game, Sound, Mouse and Controls along the top and of the three commands
Resume Game, Save Game and Quit Game along the bottom, and no play HUD. With the argument
"menu", the options opened from the title menu: the tabs and the one command "Main Menu"."""
import sys

from check_splash_shot import read_tga


def main():
    width, height, pixel = read_tga(sys.argv[1])
    if (width, height) != (800, 600):
        raise SystemExit("screenshot is %dx%d" % (width, height))
    caption = lambda p: p[1] > 120 and p[2] > 150  # light blue, or white for the open tab
    light = lambda x0, y0, w, h: sum(1 for x in range(x0, x0 + w) for y in range(y0, y0 + h)
                                     if caption(pixel(x, y)))
    # In the 12-pixel "Big" font a tab's caption lights about 130 pixels ("Game") or more, a
    # command's about 240 ("Quit Game") or more.
    tabs = [light(x, 20, 180, 30) for x in (40, 220, 400, 580)]
    if min(tabs) < 60:
        raise SystemExit("no tab captions along the top (light pixels %s)" % tabs)
    from_menu = len(sys.argv) > 2 and sys.argv[2] == "menu"
    # "Main Menu" lights about 200 pixels.
    commands = [light(560, 500, 140, 40)] if from_menu else [light(x, 500, 220, 40) for x in (40, 280, 520)]
    if min(commands) < 120:
        raise SystemExit("no command captions along the bottom (light pixels %s)" % commands)
    cross = sum(1 for x in range(6, 36) for y in range(546, 580)
                if pixel(x, y)[0] > 150 and pixel(x, y)[1] < 100)
    if cross >= 50:
        raise SystemExit("the play HUD is still drawn")
    print("options screenshot ok")


if __name__ == "__main__":
    main()
