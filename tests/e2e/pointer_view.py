#!/usr/bin/env python3
"""Reads what the pointer test needs to know about the view, from the program's own output:

  pointer_view.py heading <save.sav>      the walking player's heading in degrees (atan2 of its
                                          direction's y and x) from a savegame's player chunk
  pointer_view.py alike <a.tga> <b.tga>   status 0 when two screenshots show the same view (all
                                          but a few of their pixels above the health display
                                          agree; a message line may come or go)
  pointer_view.py judge <record>          the verdict on what pointer_drive.sh recorded (the
                                          shots it names lie beside the record): each check on
                                          its own line, status 1 when one fails

A view pitched up shows what stood higher further down the screen: the rows of a level view
turn up lower in it, and higher in a view pitched down. The judge finds that vertical shift
by matching the two pictures' row profiles (each row's mean brightness across the middle).
"""
import os
import math
import struct
import sys

from check_splash_shot import read_tga

# A pitch of 22.5 degrees moves the picture by about half the screen's height; a view that did
# not pitch moves by nothing.
LEAST_SHIFT = 100


def row_profile(path):
    width, height, pixel = read_tga(path)
    if (width, height) != (800, 600):
        raise SystemExit("screenshot is %dx%d" % (width, height))
    columns = range(100, 700, 4)
    return [sum(sum(pixel(x, y)) for x in columns) / (3 * len(columns)) for y in range(540)]


def vertical_shift(path_a, path_b):
    """How far down the rows of the first shot appear in the second (negative: up)."""
    a, b = row_profile(path_a), row_profile(path_b)
    best = None
    for shift in range(-340, 341, 2):
        rows = [y for y in range(len(a)) if 0 <= y + shift < len(b)]
        cost = sum(abs(a[y] - b[y + shift]) for y in rows) / len(rows)
        if best is None or cost < best[0]:
            best = (cost, shift)
    return best[1]


def differing(path_a, path_b):
    """The share of sampled pixels above the health display that differ between two shots."""
    _, _, a = read_tga(path_a)
    _, _, b = read_tga(path_b)
    samples = [(x, y) for x in range(0, 800, 8) for y in range(0, 540, 8)]
    differ = sum(1 for x, y in samples if sum(abs(p - q) for p, q in zip(a(x, y), b(x, y))) > 40)
    return differ / len(samples)


ALIKE = 0.05  # a line of text over the view differs in fewer samples

# What 200 pixels of a slow mouse turn the walker with the mouse acceleration on: 1.92 degrees
# for each 10-pixel step.
SLOW_TRAVEL_TURN = 38.4
# The first flick after a new game, 190 pixels to the left.
FIRST_FLICK_TURN = -190 * SLOW_TRAVEL_TURN / 200


PLAYER_CHUNK = 0x1001


def player_chunk(data):
    """Where a savegame's player chunk lies in it: (offset of its payload, its size). The chunks
    follow one another, each a 16-bit kind and a 32-bit size before its payload."""
    at = 0
    while at + 6 <= len(data):
        chunk, size = struct.unpack_from("<HI", data, at)
        if chunk == PLAYER_CHUNK:
            return at + 6, size
        at += 6 + size
    raise SystemExit("the savegame has no player chunk")


def heading(path):
    data = open(path, "rb").read()
    pos, _ = player_chunk(data)
    _, name_length = struct.unpack_from("<II", data, pos)
    pos += 8 + name_length + 8  # the world's name, the credits
    (has_player,) = struct.unpack_from("<I", data, pos)
    if not has_player:
        raise SystemExit("the savegame has no walking player")
    pose = struct.unpack_from("<9f", data, pos + 4)
    return math.degrees(math.atan2(pose[4], pose[3]))


def turned(before, after):
    """The turn from one heading to the other, in degrees between -180 and 180."""
    return (after - before + 180.0) % 360.0 - 180.0


def judge(record):
    values = {}
    shots = {}
    folder = os.path.dirname(os.path.abspath(record))
    for line in open(record):
        parts = line.split()
        if len(parts) >= 3 and parts[0] == "heading":
            values[parts[1]] = float(parts[2])
        if len(parts) >= 3 and parts[0] == "view":
            shots[parts[1]] = os.path.join(folder, parts[2])
    failures = []

    def check(ok, text):
        print(("ok      " if ok else "FAILED  ") + text)
        if not ok:
            failures.append(text)

    need = ["h_start", "h_first_left", "h0", "h_left", "h_right", "h_push1", "h_push2", "h_push3", "h_push_left1",
            "h_push_left2", "h_push_left3", "h_placed_back", "h_push_after_placed", "t0", "t_jump_right", "t_fast_left", "t_slow_right", "t_jump_left",
            "h_before_menu", "h_resumed"]
    missing = [name for name in need if name not in values]
    missing += [name for name in ("start", "up", "down", "level", "before_menu", "resumed") if name not in shots]
    if missing:
        print("FAILED  the drive measured nothing for: " + " ".join(missing))
        return 1
    v = values
    name = lambda shot: os.path.basename(shots[shot])
    share = differing(shots["start"], shots["level"])
    check(share < ALIKE, "a new game, begun with a click low on the title menu, looks as the pointer in the "
          "middle does (%s and %s differ in %.0f%% of their pixels)" % (name("start"), name("level"), share * 100))
    up = vertical_shift(shots["level"], shots["up"])
    check(up >= LEAST_SHIFT, "the pointer placed at y 150 pitches the view up (the level view's rows %d pixels "
          "lower in %s)" % (up, name("up")))
    down = vertical_shift(shots["level"], shots["down"])
    check(down <= -LEAST_SHIFT, "the pointer placed at y 450 pitches the view down (the level view's rows %d "
          "pixels higher in %s)" % (-down, name("down")))
    first = turned(v["h_start"], v["h_first_left"])
    check(abs(first - FIRST_FLICK_TURN) <= 0.1 * abs(FIRST_FLICK_TURN),
          "the first flick after a new game, 190 pixels to the left in one jump, turns the walker %.1f degrees "
          "(%.1f wanted)" % (first, FIRST_FLICK_TURN))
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
    back = [turned(v["h_push3"], v["h_push_left1"]), turned(v["h_push_left1"], v["h_push_left2"]),
            turned(v["h_push_left2"], v["h_push_left3"])]
    for n, push in enumerate(back, 1):
        check(abs(push) >= 3.0 and push * right < 0,
              "pushed left for the %s 500 pixels, the walker turns on to the left (%.1f degrees)"
              % (("first", "second", "third")[n - 1], push))
    again = turned(v["h_placed_back"], v["h_push_after_placed"])
    check(abs(again - back[0]) <= 0.1 * abs(back[0]),
          "placed to the left side and back, then pushed left for 500 pixels, the walker turns as far as the "
          "first push left did (%.1f degrees, %.1f before)" % (again, back[0]))
    slow = turned(v["t_fast_left"], v["t_slow_right"])
    check(abs(slow - SLOW_TRAVEL_TURN) <= 0.1 * SLOW_TRAVEL_TURN,
          "200 pixels to the right in steps 80 ms apart turn the walker %.1f degrees (%.1f wanted)"
          % (slow, SLOW_TRAVEL_TURN))
    for way, before, after, side in (("in one jump to the right", "t0", "t_jump_right", 1),
                                     ("in steps 30 ms apart to the left", "t_jump_right", "t_fast_left", -1),
                                     ("in one jump to the left", "t_slow_right", "t_jump_left", -1)):
        turn = turned(v[before], v[after])
        check(turn * side > 0 and abs(abs(turn) - abs(slow)) <= 0.1 * abs(slow),
              "the same 200 pixels %s turn it as far (%.1f degrees)" % (way, turn))
    share = differing(shots["before_menu"], shots["resumed"])
    check(share < ALIKE, "back from the options by Resume Game (y 519) the view is the one before the menu "
          "(%s and %s differ in %.0f%% of their pixels)" % (name("before_menu"), name("resumed"), share * 100))
    back = turned(v["h_before_menu"], v["h_resumed"])
    check(abs(back) <= 0.5, "and the walker faces where it did before the menu (%.2f degrees off)" % back)
    return 1 if failures else 0


def main():
    what, path = sys.argv[1], sys.argv[2]
    if what == "heading":
        print("%.3f" % heading(path))
    elif what == "alike":
        sys.exit(0 if differing(path, sys.argv[3]) < ALIKE else 1)
    elif what == "judge":
        sys.exit(judge(path))
    else:
        raise SystemExit("unknown question " + what)


if __name__ == "__main__":
    main()
