#!/usr/bin/env python3
"""Writes what the X server shows of a window as an uncompressed TGA (top row first), read with
XGetImage from the X library: the picture of a window that no renderer draws (its own painting),
which the program's screenshot key cannot take. Usage: grab_window.py <window id> <file.tga>"""
import ctypes
import ctypes.util
import struct
import sys

Z_PIXMAP = 2
ALL_PLANES = 0xFFFFFFFF


class WindowAttributes(ctypes.Structure):
    # x, y, width and height lead the structure; the rest is not read (room for all of it).
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("rest", ctypes.c_byte * 512)]


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int),
                ("red_mask", ctypes.c_ulong), ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]


def library():
    x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(WindowAttributes)]
    x.XGetImage.restype = ctypes.POINTER(XImage)
    x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                            ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    return x


def grab(window, path):
    x = library()
    display = x.XOpenDisplay(None)
    if not display:
        raise SystemExit("no X display")
    attributes = WindowAttributes()
    if not x.XGetWindowAttributes(display, window, ctypes.byref(attributes)):
        raise SystemExit("no window 0x%x" % window)
    image = x.XGetImage(display, window, 0, 0, attributes.width, attributes.height, ALL_PLANES, Z_PIXMAP)
    if not image:
        raise SystemExit("the window 0x%x gave no image" % window)
    im = image.contents
    if im.bits_per_pixel != 32 or im.byte_order != 0:
        raise SystemExit("a %d-bit image of byte order %d" % (im.bits_per_pixel, im.byte_order))
    raw = ctypes.string_at(im.data, im.bytes_per_line * im.height)
    pixels = bytearray()
    for y in range(im.height):
        row = bytearray(raw[y * im.bytes_per_line:y * im.bytes_per_line + im.width * 4])
        del row[3::4]  # B, G, R and an unused byte in memory: TGA keeps the first three
        pixels += row
    # The image is the process's until it ends (freeing it is a macro of the header).
    x.XCloseDisplay(display)
    header = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, im.width, im.height, 24, 0x20)
    with open(path, "wb") as out:
        out.write(header + bytes(pixels))


if __name__ == "__main__":
    grab(int(sys.argv[1], 0), sys.argv[2])
