#!/usr/bin/env python3
"""Writes the fuzz_world seed files: small world files with every chunk kind.

The seeds give the fuzzer a start inside every branch of the world reader (objects of known and
unknown types, an unset decoration, extradata, the settings, sectors with blocks) instead of
having to find the chunk ids and sizes first. They are laid out here from the file format
itself, not by the game's writer. Run from anywhere; the files are committed, so this only
needs running again when the set changes:
    python3 tests/fuzz/seeds/make_world_seeds.py
"""
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fuzz_world")

WORLD, SETTINGS, SECTOR, TILE, BLOCK, OBJECT, EXTRADATA = 256, 257, 512, 513, 514, 768, 1024
PLAYER, DOOR, TERMINAL, DECO = 1, 4, 11, 16
DOOR_N, NOT_WALKABLE = 0x01, 0x10
INDOOR = 0x01


def chunk(kind, payload):
    return struct.pack("<HI", kind, len(payload)) + payload


def text(s):
    data = s.encode("latin-1")
    return struct.pack("<I", len(data)) + data


def obj(kind, x, y, z, y_angle=0.0, z_angle=0.0, extradata=0):
    return chunk(OBJECT, struct.pack("<ifffffii", kind, x, y, z, y_angle, z_angle, extradata, 0))


def extradata(ident, kind, param1, param2, param3, s):
    return chunk(EXTRADATA, struct.pack("<iiiif", ident, kind, param1, param2, param3) + text(s))


def settings(ambient, diffuse, flags):
    return chunk(SETTINGS, struct.pack("<III", ambient, diffuse, flags))


def world(description, children=()):
    return chunk(WORLD, text(description) + b"".join(children))


def block(shape, top, bottom, sections=("",) * 6, door_target="", door_x=0, door_y=0, flags=0):
    """sections: floor, ceiling, N, E, S, W."""
    payload = struct.pack("<iff", shape, top, bottom) + b"".join(text(s) for s in sections) + text(door_target)
    return chunk(BLOCK, payload + struct.pack("<iiI", door_x, door_y, flags))


def sector(x, y, tiles=None, third=0):
    """tiles: {(tile x, tile y): [block chunks]}; written x by x, each column from y 0."""
    tiles = tiles or {}
    out = chunk(SECTOR, struct.pack("<iii", x, y, third) + text("Sector Name") + struct.pack("<ii", 16, 16))
    for tx in range(16):
        for ty in range(16):
            blocks = tiles.get((tx, ty), [])
            out += chunk(TILE, struct.pack("<i", len(blocks)) + b"".join(blocks))
    return out


def full_block(shape, top, bottom, tag):
    sections = (tag + ".Floor", tag + ".Ceiling", tag + ".N", tag + ".E", tag + ".S", tag + ".W")
    return block(shape, top, bottom, sections, "LEVEL2,1.5", -17, 33, DOOR_N | NOT_WALKABLE)


SAMPLE = (world("Orbital Station", [
    obj(TERMINAL, -3.25, 40.75, 1.0, 15.0, -45.0, 1),
    obj(DECO, -0.5, 33.0, 0.5, 0.0, 180.0, 7),
    obj(PLAYER, 1.5, 2.5, 0.0, 0.0, 90.0),
    obj(DOOR, 2.5, 0.5, 0.0),
    extradata(1, 3, -4, 5, 6.5, "script.xml"),
    extradata(7, 1, 0, 0, 0.0, "Deco.Plant"),
    settings(0xFF203040, 0x80A0B0C0, INDOOR),
]) + sector(-1, 2, {(3, 14): [full_block(6, 1.5, -0.25, "A"), full_block(20, 3.0, 1.5, "B")]}, third=99)
   + sector(0, 0, {(15, 0): [block(0, 0.5, 0.0)]}))

SEEDS = {
    "sample.dat": SAMPLE,
    "header_only.dat": world("W"),
    "one_sector.dat": world("W") + sector(-1, 1, {(0, 0): [block(0, 1.0, 0.0), block(0, 2.0, 0.0)]}),
    "objects.dat": world("ids", [
        obj(PLAYER, 1.5, 1.5, 0.0),
        obj(99, 2.5, 1.5, 0.0),
        obj(DECO, 3.5, 1.5, 0.0, extradata=5),
        extradata(5, 1, 2, 3, 4.0, "Plant"),
    ]),
}

if __name__ == "__main__":
    os.makedirs(HERE, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(data)
    print(f"wrote {len(SEEDS)} seeds to {HERE}")
