#!/usr/bin/env python3
"""Judges the full-screen drive's screenshots against the one taken before the switch.
  fills <shot> <before> <width> <height>  the shot is the display's size (width x height) and
                                          shows the before picture stretched over all of it
  same <shot> <before>                    the shot is the before picture again, as large
Small differences are allowed (the stretched picture is filtered, the menu's buttons glow
where the pointer rests); a picture moved, cut or left black is far beyond them."""
import sys

from check_splash_shot import read_tga

# The mean difference of the sampled colour values, out of 255: a picture moved by a few
# pixels or cut by a black band gives tens.
MAX_MEAN_DIFFERENCE = 6.0
STEP = 4


def mean_difference(shot, before):
    w, h, pixel = shot
    bw, bh, before_pixel = before
    total = count = 0
    for y in range(0, bh, STEP):
        for x in range(0, bw, STEP):
            a = pixel(x * w // bw, y * h // bh)
            b = before_pixel(x, y)
            total += sum(abs(a[i] - b[i]) for i in range(3))
            count += 3
    return total / count


def main():
    what, shot_path, before_path = sys.argv[1], sys.argv[2], sys.argv[3]
    shot, before = read_tga(shot_path), read_tga(before_path)
    if what == "fills":
        size = (int(sys.argv[4]), int(sys.argv[5]))
    elif what == "same":
        size = before[:2]
    else:
        raise SystemExit("unknown check %s" % what)
    if shot[:2] != size:
        raise SystemExit("the shot is %dx%d, not %dx%d" % (shot[0], shot[1], size[0], size[1]))
    difference = mean_difference(shot, before)
    if difference > MAX_MEAN_DIFFERENCE:
        raise SystemExit("the picture differs from the one before the switch by %.1f on average" % difference)
    print("%s: %.2f" % (what, difference))


if __name__ == "__main__":
    main()
