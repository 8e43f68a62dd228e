#!/usr/bin/env python3
"""Judges the full-screen drives' screenshots against the one taken before the switch.
  fills <shot> <before> <width> <height>  the shot is the display's size (width x height) and
                                          shows the before picture stretched over all of it
  same <shot> <before>                    the shot is the before picture again, as large
  covers <display.xwd> <shot>             the display's own picture (xwd -root) is the
                                          program's shot of the same moment, pixel for pixel
                                          up to its very edges: no frame line, nothing moved
  pose <save.sav>                         prints "<foot|ship> <heading> <pitch>" of what the
                                          player controls, in degrees, from a savegame
  toward_ship <save.sav>                  prints "<bearing> <ahead>": the ship's bearing from
                                          the walker in degrees, and how far ahead it lies
  harden <save.sav>                       sets the savegame's ship hull, and its full strength,
                                          far beyond what fighters take from it in a drive
Small differences are allowed (the stretched picture is filtered, the menu's buttons glow
where the pointer rests); a picture moved, cut or left black is far beyond them."""
import math
import struct
import sys

from check_splash_shot import read_tga
from pointer_view import player_chunk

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


def read_xwd(path):
    """A 24- or 32-bit ZPixmap window dump as xwd writes it: (width, height, pixel(x, y))."""
    data = open(path, "rb").read()
    fields = struct.unpack_from(">25I", data, 0)
    header_size, version, form, _depth, width, height = fields[:6]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    masks = fields[14:17]
    colours = fields[19]
    if version != 7 or form != 2 or bits_per_pixel not in (24, 32):
        raise SystemExit("unsupported window dump (version %d, format %d, %d bits)" % (version, form, bits_per_pixel))
    offset = header_size + 12 * colours
    step = bits_per_pixel // 8
    order = "little" if byte_order == 0 else "big"
    shifts = [(m & -m).bit_length() - 1 for m in masks]

    def pixel(x, y):
        i = offset + y * bytes_per_line + x * step
        value = int.from_bytes(data[i:i + step], order)
        return tuple((value & m) >> sh for m, sh in zip(masks, shifts))

    return width, height, pixel


# Beyond this colour difference a pixel is another one.
PIXEL_DIFFERENCE = 40
# Share of a line's or the picture's samples that may differ (something moving in the view).
MAY_DIFFER = 0.02


def covers(display_path, shot_path):
    dw, dh, display = read_xwd(display_path)
    sw, sh, shot = read_tga(shot_path)
    if (dw, dh) != (sw, sh):
        raise SystemExit("the display is %dx%d, the program's picture %dx%d" % (dw, dh, sw, sh))
    differs = lambda x, y: sum(abs(a - b) for a, b in zip(display(x, y), shot(x, y))) > PIXEL_DIFFERENCE
    # The outermost lines on every side, each on its own: a frame line or a picture moved by a
    # pixel or two shows there whatever the rest shows.
    edges = {"top": [(x, 0) for x in range(dw)], "bottom": [(x, dh - 1) for x in range(dw)],
             "left": [(0, y) for y in range(dh)], "right": [(dw - 1, y) for y in range(dh)],
             "second top": [(x, 1) for x in range(dw)], "second left": [(1, y) for y in range(dh)]}
    for name, points in edges.items():
        share = sum(1 for x, y in points if differs(x, y)) / len(points)
        if share > MAY_DIFFER:
            raise SystemExit("the display's %s line is not the program's: %.0f%% differ" % (name, share * 100))
    samples = [(x, y) for y in range(0, dh, 3) for x in range(0, dw, 3)]
    share = sum(1 for x, y in samples if differs(x, y)) / len(samples)
    if share > MAY_DIFFER:
        raise SystemExit("the display is not the program's picture: %.0f%% differ" % (share * 100))
    print("covers: %.2f%% differ" % (share * 100))


def player(path):
    """The savegame's player chunk: ship mode, the world, the credits, the walker and its pose,
    the ship, its world and its pose. Returns (ship mode, walker's pose, ship's pose or None);
    a pose is the place, the direction and the up direction."""
    data = open(path, "rb").read()
    pos, _ = player_chunk(data)
    ship_mode, name_length = struct.unpack_from("<II", data, pos)
    pos += 8 + name_length + 8
    (has_player,) = struct.unpack_from("<I", data, pos)
    walker = struct.unpack_from("<9f", data, pos + 4)
    pos += 4 + 36
    has_ship, world_length = struct.unpack_from("<II", data, pos)
    ship = struct.unpack_from("<9f", data, pos + 8 + world_length) if has_ship else None
    if ship_mode and not has_ship or not ship_mode and not has_player:
        raise SystemExit("the savegame has nothing under control")
    return ship_mode, walker, ship


def pose(path):
    ship_mode, walker, ship = player(path)
    direction = (ship if ship_mode else walker)[3:6]
    length = math.sqrt(sum(c * c for c in direction)) or 1.0
    heading = math.degrees(math.atan2(direction[1], direction[0]))
    pitch = math.degrees(math.asin(max(-1.0, min(1.0, direction[2] / length))))
    print("%s %.3f %.3f" % ("ship" if ship_mode else "foot", heading, pitch))


def toward_ship(path):
    """From the walker to the ship on the ground: the bearing in degrees, and how far the ship
    lies ahead along the walker's heading (negative once the walker has passed it)."""
    _, walker, ship = player(path)
    if ship is None:
        raise SystemExit("the savegame has no ship")
    dx, dy = ship[0] - walker[0], ship[1] - walker[1]
    length = math.hypot(walker[3], walker[4]) or 1.0
    ahead = (dx * walker[3] + dy * walker[4]) / length
    print("%.3f %.3f" % (math.degrees(math.atan2(dy, dx)), ahead))


# A hull no fighting in the drive's time wears down (the ship's full strength is 100; a busy
# machine spends minutes in the ship, and fighters come while it flies).
HARD_HULL = 1000000


def harden(path):
    """Sets the ship's hull in a savegame, and its full strength, to HARD_HULL: the player chunk
    ends with the walker's health, the hull and the hull's full strength."""
    data = bytearray(open(path, "rb").read())
    pos, size = player_chunk(data)
    end = pos + size
    struct.pack_into("<ii", data, end - 8, HARD_HULL, HARD_HULL)
    open(path, "wb").write(data)
    print("hull %d" % HARD_HULL)


def main():
    if sys.argv[1] == "harden":
        harden(sys.argv[2])
        return
    if sys.argv[1] == "toward_ship":
        toward_ship(sys.argv[2])
        return
    if sys.argv[1] == "pose":
        pose(sys.argv[2])
        return
    if sys.argv[1] == "covers":
        covers(sys.argv[2], sys.argv[3])
        return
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
