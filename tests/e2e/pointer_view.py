#!/usr/bin/env python3
"""Reads what the pointer test needs to know about the view, from the program's own output:

  pointer_view.py horizon <shot.tga>   the row of the horizon in a screenshot of the outdoor
                                       world: the first row from the top whose middle is mostly
                                       lit ground (the sky and the fog are black); 600 when the
                                       view sees no ground, 0 when it sees only ground
  pointer_view.py heading <save.sav>   the walking player's heading in degrees (atan2 of its
                                       direction's y and x) from a savegame's player chunk
  pointer_view.py alike <a.tga> <b.tga>  status 0 when two screenshots show the same view
                                       (all but a few of their pixels above the health display
                                       agree; a message line may come or go)
  pointer_view.py judge <record>       the verdict on the measurements that pointer_drive.sh
                                       wrote (shots named in it lie beside it): each check on its
                                       own line, status 1 when one fails
"""
import os
import math
import struct
import sys

from check_splash_shot import read_tga

LIT = 24  # brightness above which a pixel is lit ground, not sky or fog
LEVEL_ROW = 300  # a level view over flat ground has its horizon across the middle


def horizon(path):
    width, height, pixel = read_tga(path)
    if (width, height) != (800, 600):
        raise SystemExit("screenshot is %dx%d" % (width, height))
    columns = range(100, 700, 4)
    for y in range(0, 540, 2):  # above the health display
        lit = sum(1 for x in columns if sum(pixel(x, y)) / 3 > LIT)
        if lit * 2 >= len(columns):
            return y
    return 600


def differing(path_a, path_b):
    """The share of sampled pixels above the health display that differ between two shots."""
    _, _, a = read_tga(path_a)
    _, _, b = read_tga(path_b)
    samples = [(x, y) for x in range(0, 800, 8) for y in range(0, 540, 8)]
    differ = sum(1 for x, y in samples if sum(abs(p - q) for p, q in zip(a(x, y), b(x, y))) > 40)
    return differ / len(samples)


ALIKE = 0.05  # a line of text over the view differs in fewer samples


def heading(path):
    data = open(path, "rb").read()
    at = 0
    while at + 6 <= len(data):
        chunk, size = struct.unpack_from("<HI", data, at)
        payload = data[at + 6:at + 6 + size]
        at += 6 + size
        if chunk != 0x1001:
            continue
        _, name_length = struct.unpack_from("<II", payload, 0)
        pos = 8 + name_length + 8  # the world's name, the credits
        (has_player,) = struct.unpack_from("<I", payload, pos)
        if not has_player:
            raise SystemExit("the savegame has no walking player")
        pose = struct.unpack_from("<9f", payload, pos + 4)
        return math.degrees(math.atan2(pose[4], pose[3]))
    raise SystemExit("the savegame has no player chunk")


def turned(before, after):
    """The turn from one heading to the other, in degrees between -180 and 180."""
    return (after - before + 180.0) % 360.0 - 180.0


def judge(record):
    values = {}
    shots = {}
    folder = os.path.dirname(os.path.abspath(record))
    for line in open(record):
        parts = line.split()
        if len(parts) >= 3 and parts[0] in ("horizon", "heading"):
            values[parts[1]] = float(parts[2])
        if len(parts) >= 3 and parts[0] == "view":
            shots[parts[1]] = os.path.join(folder, parts[2])
    failures = []

    def check(ok, text):
        print(("ok      " if ok else "FAILED  ") + text)
        if not ok:
            failures.append(text)

    need = ["start", "up", "down", "level", "h0", "h_left", "h_right", "h_push1", "h_push2", "h_push3",
            "h_before_menu", "h_resumed"]
    missing = [name for name in need if name not in values]
    missing += [name for name in ("before_menu", "resumed") if name not in shots]
    if missing:
        print("FAILED  the drive measured nothing for: " + " ".join(missing))
        return 1
    v = values
    check(abs(v["start"] - LEVEL_ROW) <= 30,
          "a new game, begun with a click low on the title menu, looks level (horizon row %d)" % v["start"])
    check(v["up"] >= v["level"] + 100,
          "the pointer placed at y 150 looks up (horizon row %d, level %d)" % (v["up"], v["level"]))
    check(v["down"] <= v["level"] - 100,
          "the pointer placed at y 450 looks down (horizon row %d, level %d)" % (v["down"], v["level"]))
    check(abs(v["level"] - LEVEL_ROW) <= 30, "placed at y 300 again, the view is level (row %d)" % v["level"])
    left = turned(v["h0"], v["h_left"])
    right = turned(v["h_left"], v["h_right"])
    check(abs(left) >= 1.0, "the pointer placed to the left turns the walker (%.1f degrees)" % left)
    check(abs(right) >= 1.0 and right * left < 0,
          "placed to the right it turns the other way (%.1f degrees)" % right)
    pushes = [turned(v["h_right"], v["h_push1"]), turned(v["h_push1"], v["h_push2"]),
              turned(v["h_push2"], v["h_push3"])]
    for n, push in enumerate(pushes, 1):
        check(abs(push) >= 3.0 and push * right > 0,
              "pushed right for the %s 500 pixels, the walker turns on to the right (%.1f degrees)"
              % (("first", "second", "third")[n - 1], push))
    share = differing(shots["before_menu"], shots["resumed"])
    check(share < ALIKE, "back from the options by Resume Game (y 519) the view is the one before the menu "
          "(%s and %s differ in %.0f%% of their pixels)"
          % (os.path.basename(shots["before_menu"]), os.path.basename(shots["resumed"]), share * 100))
    back = turned(v["h_before_menu"], v["h_resumed"])
    check(abs(back) <= 0.5, "and the walker faces where it did before the menu (%.2f degrees off)" % back)
    return 1 if failures else 0


def main():
    what, path = sys.argv[1], sys.argv[2]
    if what == "horizon":
        print(horizon(path))
    elif what == "heading":
        print("%.3f" % heading(path))
    elif what == "alike":
        sys.exit(0 if differing(path, sys.argv[3]) < ALIKE else 1)
    elif what == "judge":
        sys.exit(judge(path))
    else:
        raise SystemExit("unknown question " + what)


if __name__ == "__main__":
    main()
