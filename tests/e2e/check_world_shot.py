#!/usr/bin/env python3
"""Checks that a screenshot (an uncompressed TGA) shows the game in its world: the play HUD's
health display at the lower left (the red cross and the green figures) and a lit floor in
front of the player, not a black picture and not one of the screens (menu, options). Given
an earlier world shot as well, it also checks that the view moved: the floor changed."""
import sys

from check_splash_shot import read_tga

FLOOR = [(x, y) for x in range(0, 580, 4) for y in range(400, 530, 4)]


def main():
    width, height, pixel = read_tga(sys.argv[1])
    if (width, height) != (800, 600):
        raise SystemExit("screenshot is %dx%d" % (width, height))
    brightness = lambda p: sum(p) / 3
    samples = [brightness(pixel(x, y)) for x in range(0, 800, 16) for y in range(0, 600, 16)]
    if max(samples) < 20:
        raise SystemExit("the screen is black")
    cross = sum(1 for x in range(6, 36) for y in range(546, 580)
                if pixel(x, y)[0] > 150 and pixel(x, y)[1] < 100)
    figures = sum(1 for x in range(40, 130) for y in range(545, 585)
                  if pixel(x, y)[1] > 150 and pixel(x, y)[0] < 150)
    if cross < 50 or figures < 200:
        raise SystemExit("no health display at the lower left (%d red, %d green pixels): not in play"
                         % (cross, figures))
    lit = sum(1 for x, y in FLOOR if brightness(pixel(x, y)) > 8) / len(FLOOR)
    if lit < 0.3:
        raise SystemExit("the world is black: %.0f%% of the floor is lit" % (lit * 100))
    if len(sys.argv) > 2:
        _, _, earlier = read_tga(sys.argv[2])
        moved = sum(1 for x, y in FLOOR if sum(abs(a - b) for a, b in zip(pixel(x, y), earlier(x, y))) > 6)
        if moved < len(FLOOR) // 20:
            raise SystemExit("the view did not move (%d of %d floor samples changed)" % (moved, len(FLOOR)))
    print("world screenshot ok")


if __name__ == "__main__":
    main()
